/*
 * Backs a popup with one button and one label. The field list adds both references to those of the
 * base popup, button clicks are handed out as a stream rather than handled here, and the label
 * takes plain text or a localization binding.
 */
#include "game/presentation/ui/SimplePopupScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<SimplePopupScreen>& SimplePopupScreen::Fields() {
    static const Engine::FieldList<SimplePopupScreen> fields = Engine::FieldList<SimplePopupScreen>("SimplePopupScreen")
                                                                   .Base(PopupScreenBase::Fields())
                                                                   .Field("_button", &SimplePopupScreen::_button)
                                                                   .Field("_label", &SimplePopupScreen::_label);
    return fields;
}

Engine::Observable<Engine::Unit> SimplePopupScreen::OnButtonClickAsObservable() const {
    return ClickStreams::Of(_button);
}

void SimplePopupScreen::SetLabelText(const std::string& text) {
    if (_label)
        _label->SetText(text);
}

// The label is passed on without a null check, so here, unlike in the plain overload, the no-label
// case rests with the extension.
void SimplePopupScreen::SetLabelText(Localization::DynamicLocalizationBinding& binding, const std::string& fallback) {
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(binding, _label, fallback);
}

} // namespace Tarnvale::Gameplay::Ui
