#pragma once

#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/progression/screen/required/TutorialScreenRequiredPresenter.h"

namespace Engine {
class Animator;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Tutorial {

class ITutorialInfo;
class ITutorialUnlockPriceFlow;
class TutorialScreenFocusButton;

/// The level's card of the current guided-progression goal: the task text with an optional icon,
/// a counter with its slider above a maximum of 1, the focus button, and the completion banner.
/// Made from its template under the HUD's canvas (TutorialUiInstaller); main thread only.
class TutorialScreen : public Engine::Component {
public:
    /// The banner's fixed length, in scaled seconds, whatever the task's completion duration.
    static constexpr double CompleteSeconds = 1.8;

    struct TaskInfo {
        Engine::GameObject* TaskActivePanel = nullptr;
        Engine::Image* TaskImage = nullptr;
        Engine::Text* TaskText = nullptr;
        Engine::Text* TaskAmountText = nullptr;
        Engine::GameObject* CollectTaskPanel = nullptr;
        Engine::Slider* SliderForAmount = nullptr;
        TutorialScreenFocusButton* FocusButton = nullptr;
        Engine::GameObject* FocusImage = nullptr;
        static const Engine::FieldList<TaskInfo>& Fields();
    };
    struct CompleteInfo {
        Engine::Animator* Animator = nullptr;
        Engine::GameObject* TaskCompletePanel = nullptr;
        Engine::Image* TaskCompleteImage = nullptr;
        Engine::Text* TaskText = nullptr;
        Localization::DynamicLocalizationBinding LocalizedText;
        void LocalizeTaskText();
        static const Engine::FieldList<CompleteInfo>& Fields();
    };

    TutorialScreen() = default;
    TutorialScreen(const TutorialScreen&) = default;

    /// Throws InvalidOperationException naming `where`, this object and the field when a
    /// reference the screen cannot work without is missing; optional widgets may be absent.
    void RequireReferences(const std::string& where) const;

    void Init();
    void Show(ITutorialInfo& info, ITutorialUnlockPriceFlow* unlockPriceFlow, bool activeSortingLayer);
    void Hide();
    void TaskHide();
    /// The image shows only with a sprite name.
    void SetIcon(const std::string& sprite);
    /// Above a maximum of 1 only: the counter takes min(amount, maximum).
    void SetCollectedAmount(int amount);
    void UpdateAmount();
    /// The banner: at once when nothing is shown, else 1.8 s of scaled time (drawn only while
    /// the banner visuals are on).
    Engine::Task<> ShowCompleteAsync(Engine::CancellationToken ct);
    void FocusButtonActive(bool active);
    void FocusImageActive(bool active);
    Engine::Observable<Engine::Unit> OnFocusButtonClickAsObservable() const;
    void CompleteEnabled(bool enabled) { _completeVisualEnabled = enabled; }

    bool IsShowing() const { return _isShowing; }
    Engine::Transform* ClickHerePanel() const { return _clickHerePanel; }
    Engine::Animator* ClickHereAnimator() const { return _clickHereAnimator; }
    Engine::Animator* ScreenAnimator() const { return _screenAnimator; }
    TutorialScreenRequiredPresenter& RequiredItems() { return _requiredItems; }
    Engine::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
    Engine::Canvas* Canvas() const { return _canvas; }
    TutorialScreenFocusButton* FocusButton() const { return _taskInfo.FocusButton; }
    Engine::Text* CheatText() const { return _cheatText; }
    void SetCheatText(Engine::Text* text) { _cheatText = text; }
    const TaskInfo& Task() const { return _taskInfo; }
    const CompleteInfo& Complete() const { return _completeInfo; }

    /// Authoring, for screens made by code.
    void SetParts(Engine::Canvas* canvas, const TaskInfo& task, Engine::Animator* screenAnimator,
                  Engine::Transform* clickHerePanel, Engine::Animator* clickHereAnimator) {
        _canvas = canvas;
        _taskInfo = task;
        _screenAnimator = screenAnimator;
        _clickHerePanel = clickHerePanel;
        _clickHereAnimator = clickHereAnimator;
    }
    void SetComplete(const CompleteInfo& complete) { _completeInfo = complete; }

    static const Engine::FieldList<TutorialScreen>& Fields();

private:
    Engine::Canvas* _canvas = nullptr;
    TaskInfo _taskInfo;
    CompleteInfo _completeInfo;
    Engine::Transform* _clickHerePanel = nullptr;
    Engine::Animator* _screenAnimator = nullptr;
    Engine::Animator* _clickHereAnimator = nullptr;
    TutorialScreenRequiredPresenter _requiredItems;
    Localization::DynamicLocalizedField _completeRequrements;
    Localization::DynamicLocalizedField _clickHeraPanel;
    Engine::Text* _cheatText = nullptr;

    ITutorialInfo* _tutorialInfo = nullptr;
    int _maxAmountToCollect = 0;
    int _collectedAmount = 0;
    bool _isShowing = false;
    bool _completeVisualEnabled = true;
    Engine::CanvasGroup* _canvasGroup = nullptr;
};

} // namespace Tarnvale::Gameplay::Tutorial
