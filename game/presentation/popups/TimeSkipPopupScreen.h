#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Ui {

class TimeProgressPanel;

/// The popup over a collector building at work: a title, the time left with its fill, and a skip
/// button; its "Collect" and "Skip" labels are localized each time it shows.
class TimeSkipPopupScreen : public PopupScreenBase {
public:
    TimeSkipPopupScreen() = default;
    TimeSkipPopupScreen(const TimeSkipPopupScreen& other) = default;

    std::string_view Name() const override { return ScreenName::TimeSkipPopup; }

    /// Refreshes the two localized labels, then shows as a popup.
    void Show(ScreenOpenType openType) override;
    /// Localizes (binding, fallback) into the title.
    void SetTitle(Localization::DynamicLocalizationBinding& binding, const std::string& fallback);
    /// The time left and its fill (1 - timeLeft / duration), with every time unit shown.
    void SetInProgress(float timeLeft, float duration);
    /// The clicks of the skip button (never emits without one).
    Engine::Observable<Engine::Unit> OnSkipButtonClickAsObserver() const;

    Engine::Text* Title() const { return _titleText; }
    TimeProgressPanel* ProgressPanel() const { return _timeProgressPanel; }
    Engine::Button* SkipButton() const { return _skipButton; }
    const Localization::DynamicLocalizedField& CollectField() const { return _collectField; }
    const Localization::DynamicLocalizedField& SkipField() const { return _skipField; }
    /// Authoring, for popups built by code.
    void SetParts(Engine::Text* title, TimeProgressPanel* panel, Engine::Button* skipButton,
                  Localization::DynamicLocalizedField collectField, Localization::DynamicLocalizedField skipField) {
        _titleText = title;
        _timeProgressPanel = panel;
        _skipButton = skipButton;
        _collectField = std::move(collectField);
        _skipField = std::move(skipField);
    }

    static const Engine::FieldList<TimeSkipPopupScreen>& Fields();

private:
    Engine::Text* _titleText = nullptr;
    TimeProgressPanel* _timeProgressPanel = nullptr;
    Engine::Button* _skipButton = nullptr;
    Localization::DynamicLocalizedField _collectField;
    Localization::DynamicLocalizedField _skipField;
};

/// Runs a TimeSkipPopupScreen; the building fills it through Screen().
class TimeSkipPopupScreenPresenter : public ScreenPresenterBase<TimeSkipPopupScreen> {
public:
    explicit TimeSkipPopupScreenPresenter(ScreenFactory& factory) : ScreenPresenterBase(factory) {}
};

} // namespace Tarnvale::Gameplay::Ui
