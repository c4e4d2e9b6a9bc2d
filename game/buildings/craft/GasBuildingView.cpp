/*
 * Runs a gas building that is always refilled: OnInit starts a batch when the flow is Idle, and
 * Collect hands out the finished units and starts the next batch at once. The flow holds the
 * state, the amount and the times; this view reacts to its state property and to the player
 * entering or leaving the zone. Subscriptions live in two groups, one for the view's life and one
 * for each opened popup. The "get" screen runs as a task of its own that the view can only cancel.
 */
#include "game/buildings/craft/GasBuildingView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/buildings/craft/ISimpleGetScreenRunner.h"
#include "game/buildings/craft/ui/GasBuildingScreen.h"
#include "game/buildings/craft/ui/GasPopupWorkPanel.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/services/time/TimeService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
constexpr const char* kGasGetPlacement = "get";

// Keeps the runner until its screen has closed, however the view goes on.
Engine::Task<> RunGasGetScreenAsync(std::shared_ptr<ISimpleGetScreenRunner> runner, ISimpleGetAgent& agent,
                                    std::shared_ptr<Hud::GameplayScreenPresenter> hud, Ui::ScreenOpenType openType,
                                    Engine::CancellationToken ct) {
    // Stays an empty function without a HUD. Otherwise the lambda shares ownership of the HUD, so
    // the call still works after the view is gone.
    std::function<void()> notEnough;
    if (hud)
        notEnough = [hud] { hud->ShowCrystalSpecial(); };
    co_await runner->RunSimpleGetScreenAsync(agent, std::move(notEnough), kGasGetPlacement, openType, ct);
}
} // namespace

const Engine::FieldList<GasBuildingView>& GasBuildingView::Fields() {
    using V = GasBuildingView;
    // Base adds the list of CraftBuildingViewBase, so its animation and skin references are
    // covered as well.
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("GasBuildingView")
                                                   .Base(CraftBuildingViewBase::Fields())
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId);
    return fields;
}

// The flow, the presenter, the subscriptions and the running "get" screen stay null on the copy
// until its own OnInit.
GasBuildingView::GasBuildingView(const GasBuildingView& other)
    : CraftBuildingViewBase(other), _offscreenIndicatorId(other._offscreenIndicatorId) {}

GasBuildingView::~GasBuildingView() {
    // The task refers to the flow without owning it, so it must be told to stop even if OnClear
    // never ran.
    CancelGetScreen();
}

GasBuildingScreen* GasBuildingView::Screen() const {
    return _gasBuildingScreenPresenter ? _gasBuildingScreenPresenter->Screen() : nullptr;
}

bool GasBuildingView::IsPopupShown() const {
    // The presenter pointer is kept after DestroyPopup, so only its screen tells whether a popup
    // is open.
    return Screen() != nullptr;
}

void GasBuildingView::OnInit() {
    _flow = GetFlow<CraftBuildingFlow>();
    if (!_flow)
        return;
    // All three services may be missing: without the HUD presenter no popup opens, without the
    // indicator service no indicator shows, and without the runner the "get" button is hidden.
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
    _indicators = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    _simpleGetScreens = _flow->TryResolve<ISimpleGetScreenRunner>();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    _flow->TryGet(_craftBuildingInteractable);
    // The handlers capture this view as a bare pointer, so OnClear has to dispose them before the
    // view goes.
    _disposable->Add(_flow->StateProperty().Subscribe([this](const CraftBuildingStates& state) { OnStateChanged(state); }));
    if (_craftBuildingInteractable) {
        _disposable->Add(_craftBuildingInteractable->OnInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { ShowPopup(false); }));
        _disposable->Add(_craftBuildingInteractable->OnExitInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { HidePopup(); }));
    }
    // Comes last so that the subscription above already sees the change to Work. A flow that is in
    // Work or Done keeps its batch.
    if (_flow->GetState() == CraftBuildingStates::Idle)
        StartCraft();
}

void GasBuildingView::OnStateChanged(CraftBuildingStates state) {
    if (state != CraftBuildingStates::Done) {
        RemoveIndicator();
        return;
    }
    const auto* data = _flow->Resolve<Consumables::ConsumablesService>()->Data().GetData(_flow->Config().CraftResult.Name);
    // An unknown product still gets its indicator, just without an icon of its own.
    AddIndicator(_offscreenIndicatorId, data ? data->Sprite() : std::string());
}

void GasBuildingView::StartCraft() {
    // The amount goes first, so whatever reacts to Work already reads the full batch.
    _flow->SetCraftAmount(kBatchSize);
    _flow->SetState(CraftBuildingStates::Work);
}

int GasBuildingView::Collect() {
    CraftBuildingFlow& flow = *_flow;
    const int ready = flow.GetCurrentAmount();
    // Returns before any state or time is touched, so an early press does not disturb the batch.
    if (ready < 1)
        return 0;
    // Has to be read before the state is set to Done below, which would make it false every time.
    const bool running = flow.GetState() == CraftBuildingStates::Work && flow.TimeLeft().Value() > 0;
    flow.Resolve<Consumables::ConsumablesService>()->TryGiveAmount(
        flow.Config().CraftResult, Consumables::TransactionSource(flow.ObjectName(), Consumables::TransactionType::Craft),
        static_cast<float>(ready));
    ShowToast(ready);
    // The state passes through Done and StartCraft then sets Work. The popup closes only on a
    // change from Done to Idle, so it stays open through a collect.
    flow.SetState(CraftBuildingStates::Done);
    const double unit = flow.Config().CraftDuration;
    // Each collected unit adds its duration back. With units of 60 seconds, 350 left and 4 ready,
    // this gives 350 + 240 = 590. The start then becomes now - (600 - 590), ten seconds ago, which
    // is the progress of the fifth unit.
    const double left = flow.TimeLeft().Value() + unit * ready;
    flow.SetTimeLeft(left);
    const double now = flow.Resolve<Core::TimeService>()->GetUtcTime();
    // The start a restart turns into the same time left, so the unit in production keeps its
    // progress; a complete batch starts afresh now.
    flow.SetCraftStartTime(running ? now - (unit * flow.CraftAmount() - left) : now);
    StartCraft();
    return ready;
}

void GasBuildingView::ShowToast(int amount) {
    ShowProductToast(*_flow, amount);
}

Engine::Transform* GasBuildingView::PopupPoint() const {
    return _craftBuildingInteractable ? _craftBuildingInteractable->GetGameObject()->GetTransform()
                                      : GetGameObject()->GetTransform();
}

void GasBuildingView::CreatePopup(Engine::Transform* popupPoint, bool) {
    if (IsPopupShown() || !_gameplayScreenPresenter)
        return;
    _gasBuildingScreenPresenter =
        _gameplayScreenPresenter->ScreenPopups().ShowScreen<GasBuildingScreenPresenter, GasBuildingScreen>(
            popupPoint, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    // Drops handlers left from an earlier popup, so one click cannot collect twice.
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    _showPopupDisposable = std::make_shared<Engine::CompositeDisposable>();
    GasBuildingScreen* screen = Screen();
    if (!screen)
        return;
    GasPopupWorkPanel* work = screen->CraftWorkPanel();
    if (work)
        _showPopupDisposable->Add(work->OnCollectButtonClickAsObservable().Subscribe([this](const Engine::Unit&) { Collect(); }));
    // Pairwise gives nothing until it has seen two values, so the state at opening has to be shown
    // by this direct call.
    UpdatePopup(_flow->GetState(), false);
    _showPopupDisposable->Add(_flow->StateProperty().AsObservable().Pairwise().Subscribe(
        [this](const Engine::Pair<CraftBuildingStates>& change) {
            if (change.Previous == CraftBuildingStates::Done && change.Current == CraftBuildingStates::Idle)
                DestroyPopup();
            else
                UpdatePopup(change.Current, false);
        }));
    if (work)
        _showPopupDisposable->Add(work->OnGetConsumablesButtonClickAsObservable().Subscribe(
            [this](const Engine::Unit&) { GetConsumablesClick(*_flow, Ui::ScreenOpenType::RequiredClick); }));
}

// Both arguments are ignored: this popup has no idle panel, so the work panel is filled from the
// flow in each state.
void GasBuildingView::UpdatePopup(CraftBuildingStates, bool) {
    GasBuildingScreen* screen = Screen();
    if (!screen)
        return;
    screen->ShowWork(*_flow);
    // The "get" button waits for a level that can open the screen.
    if (!_simpleGetScreens)
        if (GasPopupWorkPanel* work = screen->CraftWorkPanel(); work && work->GetConsumablesButton())
            work->GetConsumablesButton()->GetGameObject()->SetActive(false);
}

void GasBuildingView::GetConsumablesClick(ISimpleGetAgent& agent, Ui::ScreenOpenType openType) {
    if (!_simpleGetScreens)
        return;
    // Ends the previous run first, so the view holds one token source at a time.
    CancelGetScreen();
    _screenCts = std::make_unique<Engine::CancellationTokenSource>();
    // Nobody awaits the task; the token is the view's only hold on it.
    RunGasGetScreenAsync(_simpleGetScreens, agent, _gameplayScreenPresenter, openType, _screenCts->Token()).Forget();
}

// Does nothing when no source is held, so the destructor, DestroyPopup and a new click can all
// call it freely.
void GasBuildingView::CancelGetScreen() {
    if (!_screenCts)
        return;
    _screenCts->Cancel();
    _screenCts->Dispose();
    _screenCts.reset();
}

void GasBuildingView::DestroyPopup() {
    // The "get" screen goes with the popup, so leaving the zone outside Done ends it too.
    CancelGetScreen();
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    _showPopupDisposable.reset();
    if (IsPopupShown())
        _gasBuildingScreenPresenter->Stop();
}

void GasBuildingView::OnClear() {
    // Handlers go before the screen is stopped, so neither a click nor a state change can reach
    // the view during the teardown. DestroyPopup then finds only the "get" screen and the
    // presenter to end.
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    _showPopupDisposable.reset();
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    DestroyPopup();
    // Runs last; it takes down the indicator, which needs no subscription.
    CraftBuildingViewBase::OnClear();
}

} // namespace Tarnvale::Gameplay::Buildings
