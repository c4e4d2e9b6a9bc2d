/*
 * Registers the dialog screen's authored parts for reflection and prepares its localized text. The
 * avatar and the screen each have a field list, and the screen's list builds on the base screen's.
 * The presenter calls Init in each run before the first line is played.
 */
#include "game/progression/dialogs/DialogScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::DialogRequests {

const Engine::FieldList<DialogAvatar>& DialogAvatar::Fields() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The names are separate strings: renaming a member leaves its reflected name as
    // it was.
    static const Engine::FieldList<DialogAvatar> fields = Engine::FieldList<DialogAvatar>("DialogAvatar")
                                                              .Field("Container", &DialogAvatar::Container)
                                                              .Field("Icon", &DialogAvatar::Icon)
                                                              .Field("Text", &DialogAvatar::Text);
    return fields;
}

const Engine::FieldList<DialogScreen>& DialogScreen::Fields() {
    using S = DialogScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DialogScreen")
                                                   .Base(ScreenBase::Fields())
                                                   .Field("_dialogAvatars", &S::_dialogAvatars)
                                                   .Field("_skipObject", &S::_skipObject)
                                                   .Field("_nextObject", &S::_nextObject)
                                                   .Field("_text", &S::_text)
                                                   .Field("_nextButton", &S::_nextButton)
                                                   .Field("_skipAreaButton", &S::_skipAreaButton)
                                                   .Field("_doneText", &S::_doneText);
    return fields;
}

void DialogScreen::Init() {
    // The text is an optional part, hence the test; the done label is held by value and needs
    // none.
    if (_text)
        Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(_text);
    _doneText.SetLocalizedText();
}

} // namespace Tarnvale::DialogRequests
