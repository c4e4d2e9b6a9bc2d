/*
 * Fills the time skip popup and exposes its skip clicks. The popup neither counts time nor skips
 * anything itself: its user pushes the title and the remaining time in, and subscribes to the
 * click stream to act on it.
 */
#include "game/presentation/popups/TimeSkipPopupScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<TimeSkipPopupScreen>& TimeSkipPopupScreen::Fields() {
    static const Engine::FieldList<TimeSkipPopupScreen> fields =
        Engine::FieldList<TimeSkipPopupScreen>("TimeSkipPopupScreen")
            .Base(PopupScreenBase::Fields())
            .Field("_titleText", &TimeSkipPopupScreen::_titleText)
            .Field("_timeProgressPanel", &TimeSkipPopupScreen::_timeProgressPanel)
            .Field("_skipButton", &TimeSkipPopupScreen::_skipButton)
            .Field("_collectField", &TimeSkipPopupScreen::_collectField)
            .Field("_skipField", &TimeSkipPopupScreen::_skipField);
    return fields;
}

void TimeSkipPopupScreen::Show(ScreenOpenType openType) {
    // Both fields are refreshed on each show, before the base opens the popup, so a locale changed
    // since the last show is picked up.
    _collectField.SetLocalizedText();
    _skipField.SetLocalizedText();
    PopupScreenBase::Show(openType);
}

void TimeSkipPopupScreen::SetTitle(Localization::DynamicLocalizationBinding& binding, const std::string& fallback) {
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(binding, _titleText, fallback);
}

// Each call writes one moment, so the caller repeats it as time passes. With 30 left of 120 the
// fill is 1 - 30 / 120 = 0.75.
void TimeSkipPopupScreen::SetInProgress(float timeLeft, float duration) {
    // Not inverted: the fill grows as the time runs out; 0 parts writes every unit.
    if (_timeProgressPanel)
        _timeProgressPanel->SetTime(timeLeft, duration, false, 0);
}

Engine::Observable<Engine::Unit> TimeSkipPopupScreen::OnSkipButtonClickAsObserver() const {
    return ClickStreams::Of(_skipButton);
}

} // namespace Tarnvale::Gameplay::Ui
