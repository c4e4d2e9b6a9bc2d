/*
 * Switches the craft popup between a running batch and a finished one, and runs the speed-up
 * screen started from the running state. ShowWork and ShowWorkDone both drop the previous state's
 * subscriptions, refill the result through SetResult, toggle the buttons and rebuild the layout
 * last. The subscriptions hold raw pointers to the flow, so Clear or the next state has to end
 * them before the flow goes away. The speed-up screen runs as a detached task tied to the panel by
 * a cancellation source, which Clear, the destructor and a newer screen cancel.
 */
#include "game/buildings/craft/ui/CraftPopupWorkPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buildings/SpeedUpConfig.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/consumables/ConsumablesService.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/ads/ConsumablesRewardedAdButton.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/services/ads/RewardedAdResult.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// Owns the presenter until its run has ended, however the panel goes on.
Engine::Task<> RunCraftSpeedUpAsync(std::shared_ptr<SpeedUpScreenPresenter> presenter, Ui::ScreenOpenType openType,
                                    Engine::CancellationToken ct) {
    // The presenter is taken by value, so the coroutine frame holds a reference across the
    // suspension; the panel can replace its own pointer meanwhile without destroying the object
    // that RunAsync is running on.
    co_await presenter->RunAsync(openType, ct);
}

// Used twice: ShowWork hides the skip button when one of these services can't be resolved, and
// ShowSpeedUpScreen checks again because it is public and can be called without the button.
bool CanCraftSpeedUp(CraftBuildingFlow& flow) {
    return flow.TryResolve<ILevelSpeedUpConfigId>() && flow.TryResolve<Ui::ScreenFactory>() &&
           flow.TryResolve<Services::Ads::RewardedAdsService>();
}
} // namespace

const Engine::FieldList<CraftPopupWorkPanel>& CraftPopupWorkPanel::Fields() {
    using P = CraftPopupWorkPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("CraftPopupWorkPanel")
                                                   .Field("_progressContainer", &P::_progressContainer)
                                                   .Field("_progressPanel", &P::_progressPanel)
                                                   .Field("_resultPanel", &P::_resultPanel)
                                                   .Field("_titleContainer", &P::_titleContainer)
                                                   .Field("_titleLabel", &P::_titleLabel)
                                                   .Field("_titleImageContainer", &P::_titleImageContainer)
                                                   .Field("_titleImageText", &P::_titleImageText)
                                                   .Field("_titleImage", &P::_titleImage)
                                                   .Field("_collectButtonEnabled", &P::_collectButtonEnabled)
                                                   .Field("_skipButton", &P::_skipButton)
                                                   .Field("_consumablesRewardedAdButton", &P::_consumablesRewardedAdButton)
                                                   .Field("_collectLocalized", &P::_collectLocalized)
                                                   .Field("_skipLocalized", &P::_skipLocalized);
    return fields;
}

// Written out because the unique_ptr member rules out a defaulted copy. Subscriptions, presenter
// and cancellation source stay empty, so the copy can't end the source panel's work. The copied
// pointers still refer to the source's objects until OnCopied maps them.
CraftPopupWorkPanel::CraftPopupWorkPanel(const CraftPopupWorkPanel& other)
    : Engine::Component(other), _progressContainer(other._progressContainer), _progressPanel(other._progressPanel),
      _resultPanel(other._resultPanel), _titleContainer(other._titleContainer), _titleLabel(other._titleLabel),
      _titleImageContainer(other._titleImageContainer), _titleImageText(other._titleImageText),
      _titleImage(other._titleImage), _collectButtonEnabled(other._collectButtonEnabled), _skipButton(other._skipButton),
      _consumablesRewardedAdButton(other._consumablesRewardedAdButton), _collectLocalized(other._collectLocalized),
      _skipLocalized(other._skipLocalized) {}

CraftPopupWorkPanel::~CraftPopupWorkPanel() {
    // The task was started with Forget and may still be suspended, so cancelling the token is how
    // the panel tells it to end.
    CancelSpeedUp();
}

void CraftPopupWorkPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _progressContainer = map.MapAs(_progressContainer);
    _progressPanel = map.MapAs(_progressPanel);
    _resultPanel = map.MapAs(_resultPanel);
    _titleContainer = map.MapAs(_titleContainer);
    _titleLabel = map.MapAs(_titleLabel);
    _titleImageContainer = map.MapAs(_titleImageContainer);
    _titleImageText = map.MapAs(_titleImageText);
    _titleImage = map.MapAs(_titleImage);
    _collectButtonEnabled = map.MapAs(_collectButtonEnabled);
    _skipButton = map.MapAs(_skipButton);
    _consumablesRewardedAdButton = map.MapAs(_consumablesRewardedAdButton);
}

void CraftPopupWorkPanel::Init() {
    _collectLocalized.SetLocalizedText();
    _skipLocalized.SetLocalizedText();
}

void CraftPopupWorkPanel::SetResult(CraftBuildingFlow& flow) {
    // Hidden before the result panel check, so both states lose the advert button even when no
    // result panel is set.
    if (_consumablesRewardedAdButton)
        _consumablesRewardedAdButton->SetActive(false);
    if (!_resultPanel)
        return;
    const auto& result = flow.Config().CraftResult;
    const auto& consumables = *flow.Resolve<Consumables::ConsumablesService>();
    // A consumable without data leaves the icon as it was, while the amount below is still
    // updated.
    if (const auto* data = consumables.Data().GetData(result.Name))
        _resultPanel->SetIcon(data->Sprite());
    // The amount of one craft is scaled by the batch size: a config amount of 5 with a batch of 3
    // passes 5 and 3.0.
    _resultPanel->SetAmount(
        Consumables::ConsumablesService::MultipliedAmount(result.Amount, static_cast<float>(flow.CraftAmount())));
}

void CraftPopupWorkPanel::ShowWork(CraftBuildingFlow& flow) {
    if (_showWorkDisposable)
        _showWorkDisposable->Dispose();
    SetResult(flow);
    _showWorkDisposable = std::make_shared<Engine::CompositeDisposable>();
    if (_progressPanel) {
        // Resets the display first, so the last batch's time doesn't stay visible until a value
        // arrives from TimeLeft.
        _progressPanel->SetTime(0, 0, false, 0);
        Ui::TimeProgressPanel* panel = _progressPanel;
        CraftBuildingFlow* owner = &flow;
        _showWorkDisposable->Add(flow.TimeLeft().Subscribe([panel, owner](const double& left) {
            // Negative values are skipped and the panel keeps the last time shown. Duration is
            // read anew for each value, so a change during the batch reaches the progress display.
            if (left >= 0)
                panel->SetTime(static_cast<float>(left), owner->Duration(), false, 0);
        }));
    }
    if (_progressContainer)
        _progressContainer->SetActive(true);
    if (_collectButtonEnabled)
        _collectButtonEnabled->GetGameObject()->SetActive(false);
    if (_skipButton) {
        // Both conditions must hold: with SpeedUpHide false but no ScreenFactory, the button stays
        // hidden. The click subscription below is added either way.
        _skipButton->GetGameObject()->SetActive(!flow.Config().SpeedUpHide() && CanCraftSpeedUp(flow));
        CraftBuildingFlow* owner = &flow;
        _showWorkDisposable->Add(Ui::ClickStreams::Of(_skipButton).Subscribe([this, owner](const Engine::Unit&) {
            ShowSpeedUpScreen(*owner, Ui::ScreenOpenType::RequiredClick);
        }));
    }
    RebuildLayout();
}

void CraftPopupWorkPanel::ShowWorkDone(CraftBuildingFlow& flow, bool skipAgent) {
    // Disposed before anything is redrawn, so a late time value or skip click can't act on the
    // finished state.
    if (_showWorkDisposable)
        _showWorkDisposable->Dispose();
    _showWorkDisposable.reset();
    SetResult(flow);
    if (_progressContainer)
        _progressContainer->SetActive(false);
    if (_skipButton)
        _skipButton->GetGameObject()->SetActive(false);
    // The result of TryGet is not checked; the null start value stands for a building without this
    // zone, which counts as nobody present. With skipAgent false and no zone, the collect button
    // is hidden.
    CraftBuildingInteractable* zone = nullptr;
    flow.TryGet(zone);
    const bool present = skipAgent || (zone && zone->HasAgent());
    if (_collectButtonEnabled)
        _collectButtonEnabled->GetGameObject()->SetActive(present);
    RebuildLayout();
}

void CraftPopupWorkPanel::ShowSpeedUpScreen(CraftBuildingFlow& flow, Ui::ScreenOpenType openType) {
    // The state is checked at the moment of the call, since the batch may have left Work after the
    // button was shown; the request is then dropped without touching a screen already open.
    if (!CanCraftSpeedUp(flow) || flow.GetState() != CraftBuildingStates::Work)
        return;
    _speedUpScreenPresenter = std::make_shared<SpeedUpScreenPresenter>(flow, Services::Ads::RewardedAdsLocation::SpeedUpCraft);
    // Cancels the earlier run before its source is replaced, as each run listens to the token of
    // its own source. The earlier presenter is kept alive by its task, although the member already
    // points to the new one.
    CancelSpeedUp();
    _speedUpScreenCts = std::make_unique<Engine::CancellationTokenSource>();
    RunCraftSpeedUpAsync(_speedUpScreenPresenter, openType, _speedUpScreenCts->Token()).Forget();
}

// Can be called repeatedly: the reset at the end makes the next call return at once. Cancel comes
// before Dispose so that the running task gets the signal. The presenter pointer is kept, so
// SpeedUp() still returns the last one.
void CraftPopupWorkPanel::CancelSpeedUp() {
    if (!_speedUpScreenCts)
        return;
    _speedUpScreenCts->Cancel();
    _speedUpScreenCts->Dispose();
    _speedUpScreenCts.reset();
}

void CraftPopupWorkPanel::SetTitle(const Localization::DynamicLocalizationBinding& binding, const std::string& fallback) {
    if (!_titleLabel)
        return;
    // The member copy is what gets localized, so the binding in use lives as long as the panel and
    // not just as long as the caller's reference.
    _titleBinding = binding;
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_titleBinding, _titleLabel, fallback);
    // Decided once, from the text the label holds right after the call. An empty text turns the
    // image title on and the plain title off; a later text change doesn't run this choice again.
    const bool empty = _titleLabel->GetText().empty();
    if (_titleImageContainer)
        _titleImageContainer->SetActive(empty);
    if (_titleContainer)
        _titleContainer->SetActive(!empty);
}

// Uses the same two containers as SetTitle, so the later call decides which is shown. An empty
// title switches back to the plain container, yet sprite and text are still written.
void CraftPopupWorkPanel::SetTitleImage(const std::string& title, const std::string& iconSprite) {
    const bool withTitle = !title.empty();
    if (_titleImageContainer)
        _titleImageContainer->SetActive(withTitle);
    if (_titleContainer)
        _titleContainer->SetActive(!withTitle);
    if (_titleImage)
        _titleImage->SetSpriteName(iconSprite);
    if (_titleImageText)
        _titleImageText->SetText(title);
}

void CraftPopupWorkPanel::Clear() {
    CancelSpeedUp();
    if (_showWorkDisposable)
        _showWorkDisposable->Dispose();
    _showWorkDisposable.reset();
}

void CraftPopupWorkPanel::RebuildLayout() {
    // A panel whose transform is not a RectTransform is skipped.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(GetTransform()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

Engine::Observable<Engine::Unit> CraftPopupWorkPanel::OnCollectButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_collectButtonEnabled);
}

} // namespace Tarnvale::Gameplay::Buildings
