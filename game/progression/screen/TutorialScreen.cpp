/*
 * Drives the goal card through its life: references are checked, Init puts it in the hidden state,
 * Show fills it from a goal, amount updates move the counter, and the completion banner replaces
 * the task panel for a fixed time. The shown flag and the maximum amount tie these together: the
 * flag decides whether a completion has anything to wait for, and the maximum decides whether
 * amounts count at all. Required widgets are used without null checks, so RequireReferences has to
 * pass before the rest is called, while optional ones are tested at each use.
 */
#include "game/progression/screen/TutorialScreen.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/screen/TutorialScreenFocusButton.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {
// The same two trigger ids serve both the screen's animator and the banner's own animator.
const int kScreenStart = Engine::Animator::StringToHash("Start");
const int kScreenEnd = Engine::Animator::StringToHash("End");
} // namespace

const Engine::FieldList<TutorialScreen::TaskInfo>& TutorialScreen::TaskInfo::Fields() {
    using S = TaskInfo;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TaskInfo")
                                                   .Field("TaskActivePanel", &S::TaskActivePanel)
                                                   .Field("TaskImage", &S::TaskImage)
                                                   .Field("TaskText", &S::TaskText)
                                                   .Field("TaskAmountText", &S::TaskAmountText)
                                                   .Field("CollectTaskPanel", &S::CollectTaskPanel)
                                                   .Field("SliderForAmount", &S::SliderForAmount)
                                                   .Field("FocusButton", &S::FocusButton)
                                                   .Field("FocusImage", &S::FocusImage);
    return fields;
}

const Engine::FieldList<TutorialScreen::CompleteInfo>& TutorialScreen::CompleteInfo::Fields() {
    using S = CompleteInfo;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CompleteInfo")
                                                   .Field("Animator", &S::Animator)
                                                   .Field("TaskCompletePanel", &S::TaskCompletePanel)
                                                   .Field("TaskCompleteImage", &S::TaskCompleteImage)
                                                   .Field("TaskText", &S::TaskText)
                                                   .Field("LocalizedText", &S::LocalizedText);
    return fields;
}

// Only authored references and localized parts are listed. Run-time state such as the shown flag
// and the amounts is left out. The last entry is registered as "CheatText", without the underscore
// the member has, so a lookup by name must use that spelling.
const Engine::FieldList<TutorialScreen>& TutorialScreen::Fields() {
    using S = TutorialScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TutorialScreen")
                                                   .Field("_canvas", &S::_canvas)
                                                   .Field("_taskInfo", &S::_taskInfo)
                                                   .Field("_completeInfo", &S::_completeInfo)
                                                   .Field("_clickHerePanel", &S::_clickHerePanel)
                                                   .Field("_screenAnimator", &S::_screenAnimator)
                                                   .Field("_clickHereAnimator", &S::_clickHereAnimator)
                                                   .Field("_requiredItems", &S::_requiredItems)
                                                   .Field("_completeRequrements", &S::_completeRequrements)
                                                   .Field("_clickHeraPanel", &S::_clickHeraPanel)
                                                   .Field("CheatText", &S::_cheatText);
    return fields;
}

void TutorialScreen::CompleteInfo::LocalizeTaskText() {
    // Runs each time the banner is drawn, not once in Init.
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(LocalizedText, TaskText, std::string());
}

void TutorialScreen::RequireReferences(const std::string& where) const {
    // Throws at the first null reference, so one call names one missing field, in the order
    // checked below. The focus button, focus image, collect panel and cheat text are not checked,
    // because the code that uses them copes with null or merely hands the pointer out.
    const auto require = [&](const void* reference, const char* field) {
        if (!reference)
            throw Engine::InvalidOperationException(where + ": TutorialScreen on '" + GetGameObject()->Path() + "' has no " +
                                                    field + ".");
    };
    require(_canvas, "_canvas");
    require(_taskInfo.TaskActivePanel, "_taskInfo.TaskActivePanel");
    require(_taskInfo.TaskImage, "_taskInfo.TaskImage");
    require(_taskInfo.TaskText, "_taskInfo.TaskText");
    require(_taskInfo.TaskAmountText, "_taskInfo.TaskAmountText");
    require(_taskInfo.SliderForAmount, "_taskInfo.SliderForAmount");
    require(_completeInfo.Animator, "_completeInfo.Animator");
    require(_completeInfo.TaskCompletePanel, "_completeInfo.TaskCompletePanel");
    require(_completeInfo.TaskCompleteImage, "_completeInfo.TaskCompleteImage");
    require(_completeInfo.TaskText, "_completeInfo.TaskText");
    require(_clickHerePanel, "_clickHerePanel");
    require(_screenAnimator, "_screenAnimator");
    require(_clickHereAnimator, "_clickHereAnimator");
}

// Needs the task text reference already in place. Hide runs here so that the card starts with both
// panels off and the shown flag false, whatever state the template was saved in.
void TutorialScreen::Init() {
    _canvasGroup = GetGameObject()->GetComponent<Engine::CanvasGroup>();
    Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(_taskInfo.TaskText);
    Hide();
    _completeRequrements.SetLocalizedText();
}

void TutorialScreen::Show(ITutorialInfo& info, ITutorialUnlockPriceFlow* unlockPriceFlow, bool activeSortingLayer) {
    // Only the address is kept, so the goal must outlive its use by this screen.
    _tutorialInfo = &info;
    _canvas->SetOverrideSorting(activeSortingLayer);
    _clickHeraPanel.SetLocalizedText();
    // An End request still pending from earlier is cleared first, so it cannot cut off the Start
    // requested next.
    _screenAnimator->ResetTrigger(kScreenEnd);
    _screenAnimator->SetTrigger(kScreenStart);
    _maxAmountToCollect = info.MaxAmountToCollect();
    _completeInfo.TaskCompletePanel->SetActive(false);
    // Puts the banner back to full size in case an earlier run left it scaled.
    _completeInfo.TaskCompletePanel->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    _taskInfo.TaskActivePanel->SetActive(true);
    _taskInfo.TaskText->SetText(info.TaskText());
    // The range is set before the value, so the slider starts at zero on the new goal's scale and
    // not on the previous one's.
    _taskInfo.SliderForAmount->SetMaxValue(static_cast<float>(_maxAmountToCollect));
    _taskInfo.SliderForAmount->SetValue(0.0f);
    if (_taskInfo.CollectTaskPanel)
        _taskInfo.CollectTaskPanel->SetActive(_maxAmountToCollect > 1);
    // A goal of 5 starts at "0 / 5". A goal of 1 or less skips this, so the amount text keeps its
    // old content, and the collect panel, if there is one, is switched off above.
    if (_maxAmountToCollect > 1) {
        _collectedAmount = 0;
        UpdateAmount();
    }
    _isShowing = true;
    _requiredItems.Run(info, unlockPriceFlow);
}

// Also called from Init, before any Show. It sends no End trigger to the screen animator: the
// panels simply go off, and the canvas returns to its inherited sorting.
void TutorialScreen::Hide() {
    TaskHide();
    _requiredItems.Hide();
    _isShowing = false;
    if (_canvas)
        _canvas->SetOverrideSorting(false);
}

// Switches off the panels but leaves the shown flag alone, so a completion requested after this
// still runs its full wait. Use Hide to end the showing itself.
void TutorialScreen::TaskHide() {
    if (_taskInfo.TaskActivePanel)
        _taskInfo.TaskActivePanel->SetActive(false);
    if (_completeInfo.TaskCompletePanel)
        _completeInfo.TaskCompletePanel->SetActive(false);
}

void TutorialScreen::SetIcon(const std::string& sprite) {
    _taskInfo.TaskImage->GetGameObject()->SetActive(!sprite.empty());
    _taskInfo.TaskImage->SetSpriteName(sprite);
}

void TutorialScreen::SetCollectedAmount(int amount) {
    // Show must have set the maximum first. Until then it is 0 and every amount is ignored here.
    if (_maxAmountToCollect <= 1)
        return;
    // With a maximum of 5, an amount of 7 is stored as 5 and reads "5 / 5", so overcollecting
    // never shows more than the goal.
    _collectedAmount = std::min(amount, _maxAmountToCollect);
    UpdateAmount();
}

void TutorialScreen::UpdateAmount() {
    _taskInfo.TaskAmountText->SetText(std::to_string(_collectedAmount) + " / " + std::to_string(_maxAmountToCollect));
    _taskInfo.SliderForAmount->SetValue(static_cast<float>(_collectedAmount));
}

Engine::Task<> TutorialScreen::ShowCompleteAsync(Engine::CancellationToken ct) {
    if (!_isShowing)
        co_return;
    if (_completeVisualEnabled) {
        _taskInfo.TaskActivePanel->SetActive(false);
        // The banner borrows the icon last given to SetIcon, so the icon has to be set before
        // completion starts.
        _completeInfo.TaskCompleteImage->SetSpriteName(_taskInfo.TaskImage->SpriteName());
        _completeInfo.TaskCompletePanel->SetActive(true);
        _completeInfo.LocalizeTaskText();
        // Both triggers are cleared and then both are set together. Nothing later in this method
        // signals the banner's animator, so its closing part depends on the End set here.
        _completeInfo.Animator->ResetTrigger(kScreenStart);
        _completeInfo.Animator->ResetTrigger(kScreenEnd);
        _completeInfo.Animator->SetTrigger(kScreenStart);
        _completeInfo.Animator->SetTrigger(kScreenEnd);
    }
    // CompleteEnabled may flip the flag during the wait. The copy makes sure the panels are
    // swapped back exactly when they were swapped before it.
    const bool drawn = _completeVisualEnabled;
    // The wait happens with the visuals off too, so a caller awaiting completion sees the same 1.8
    // s either way.
    co_await Engine::Delay(CompleteSeconds, ct);
    if (drawn) {
        _completeInfo.TaskCompletePanel->SetActive(false);
        _taskInfo.TaskActivePanel->SetActive(true);
    }
    // From here a second call returns at once until Show is called again, even though the task
    // panel may be visible.
    _isShowing = false;
}

void TutorialScreen::FocusButtonActive(bool active) {
    // The focus component may be absent, or present without a button. Both cases leave nothing to
    // change.
    if (_taskInfo.FocusButton && _taskInfo.FocusButton->Button())
        _taskInfo.FocusButton->Button()->SetInteractable(active);
}

void TutorialScreen::FocusImageActive(bool active) {
    if (_taskInfo.FocusImage)
        _taskInfo.FocusImage->SetActive(active);
}

Engine::Observable<Engine::Unit> TutorialScreen::OnFocusButtonClickAsObservable() const {
    // An observable is returned even without a focus button, so TutorialScreenFocus::Run can
    // subscribe without checking for one.
    if (!_taskInfo.FocusButton)
        return Ui::ClickStreams::Of(nullptr);
    return _taskInfo.FocusButton->OnButtonClickAsObservable();
}

} // namespace Tarnvale::Gameplay::Tutorial
