/*
 * Holds the leave phase for the steps derived from it. OnConstruct takes what services the level
 * has, OnInit finds the exit and switches it off, and LeaveWaitAsync switches it on and waits for
 * the exit or the button. A derived step calls RunOverlay first, then LeaveWaitAsync, completes
 * the expedition, and uses MakeResult and ArmLeaveButton for what follows. The overlay belongs to
 * the scene, so it is asked for through TutorialScreen at each use.
 */
#include "game/progression/steps/ExpeditionLeaveStepBase.h"

#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/async/WhenAny.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/GameObject.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/services/time/TimeService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionResultScreen.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace Ex = Expeditions;

const Engine::FieldList<ExpeditionLeaveStepBase>& ExpeditionLeaveStepBase::Fields() {
    using S = ExpeditionLeaveStepBase;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionLeaveStepBase")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_exitObjectId", &S::_exitObjectId)
                                                   .Field("_leaveButtonDelay", &S::_leaveButtonDelay)
                                                   .Field("_info", &S::_info);
    return fields;
}

// Defined here, like the destructor, because `_overlay` is a unique_ptr to a class that the header
// only declares.
ExpeditionLeaveStepBase::ExpeditionLeaveStepBase() = default;

// Copies the settings alone. Services, exit, overlay and result start out null in the copy, which
// needs its own Construct and OnInit.
ExpeditionLeaveStepBase::ExpeditionLeaveStepBase(const ExpeditionLeaveStepBase& other)
    : TutorialStepBase(other),
      _exitObjectId(other._exitObjectId),
      _leaveButtonDelay(other._leaveButtonDelay),
      _info(other._info) {}

// The result screen closes with the run's token; the scene's UI may be gone already here.
ExpeditionLeaveStepBase::~ExpeditionLeaveStepBase() = default;

void ExpeditionLeaveStepBase::Construct(std::shared_ptr<Ex::ExpeditionsService> expeditionsService,
                                        std::shared_ptr<Ui::ScreenFactory> screenFactory,
                                        std::shared_ptr<Core::TimeService> timeService,
                                        std::shared_ptr<Ex::Ui::ExpeditionTutorialScreen> tutorialScreen,
                                        std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService) {
    _expeditionsService = std::move(expeditionsService);
    _screenFactory = std::move(screenFactory);
    _timeService = std::move(timeService);
    _tutorialScreen = std::move(tutorialScreen);
    // The shared pointer keeps the object's memory but does not tell whether the scene has
    // destroyed it; the handle does.
    _tutorialScreenHandle = _tutorialScreen ? _tutorialScreen->GetHandle() : Engine::Handle<Engine::Component>();
    _rewardedAdsService = std::move(rewardedAdsService);
}

void ExpeditionLeaveStepBase::OnConstruct(Engine::IResolver& resolver) {
    // A base level has no overlay: the step then fails at its run with the expeditions' own error.
    Construct(resolver.TryResolve<Ex::ExpeditionsService>(), resolver.TryResolve<Ui::ScreenFactory>(),
              resolver.TryResolve<Core::TimeService>(), resolver.TryResolve<Ex::Ui::ExpeditionTutorialScreen>(),
              resolver.TryResolve<Services::Ads::RewardedAdsService>());
}

void ExpeditionLeaveStepBase::OnInit() {
    // Cleared first, so that a second init without an exit does not keep the pointer of the one
    // before.
    _exitInteractable = nullptr;
    if (!_exitObjectId || !_exitObjectId->Id())
        return;
    World::WorldObjectFlow* exit = GetObject(*_exitObjectId->Id());
    // An exit object that is not registered is passed over without a word; one that lacks the
    // interactable is logged.
    if (!exit || !exit->TryGet(_exitInteractable)) {
        if (exit)
            Engine::Log::Warning("[Tutorial] Step '{}': the exit '{}' has no SimpleInteractable; the leave button alone ends the run",
                                 Path(), exit->GetGameObject()->Path());
        return;
    }
    _exitInteractable->GetGameObject()->SetActive(false);
}

// Turns a null service into an exception at first use, which is what lets OnConstruct accept a
// level without one.
Ex::ExpeditionsService& ExpeditionLeaveStepBase::Expeditions() const {
    if (!_expeditionsService)
        throw Engine::InvalidOperationException("not on an expedition");
    return *_expeditionsService;
}

// Call it again after an await instead of keeping the pointer: the overlay can be destroyed while
// the step waits.
Ex::Ui::ExpeditionTutorialScreen* ExpeditionLeaveStepBase::TutorialScreen() const {
    return _tutorialScreen && !_tutorialScreenHandle.IsDestroyed() ? _tutorialScreen.get() : nullptr;
}

// Replaces the presenter of an earlier run. Without an overlay nothing is made, and ArmLeaveButton
// then does nothing either unless an earlier presenter is still held.
void ExpeditionLeaveStepBase::RunOverlay() {
    Ex::Ui::ExpeditionTutorialScreen* screen = TutorialScreen();
    if (!screen)
        return;
    _overlay = std::make_unique<Ex::Ui::ExpeditionTutorialScreenPresenter>(*screen, _expeditionsService);
    _overlay->Run();
}

void ExpeditionLeaveStepBase::ArmLeaveButton() {
    // Both are tested because the presenter can outlive its screen.
    if (_overlay && TutorialScreen())
        _overlay->RunLeaveButton();
}

Engine::Task<> ExpeditionLeaveStepBase::RunLeaveButton(Engine::CancellationToken ct) {
    co_await Engine::Delay(_leaveButtonDelay, ct);
    // Asked for only after the delay, during which the overlay may have gone.
    Ex::Ui::ExpeditionTutorialScreen* screen = TutorialScreen();
    // Returning at once would win the WhenAny in LeaveWaitAsync and end the leave phase by the
    // delay alone, so this branch waits until the token is cancelled.
    if (!screen) {
        // No overlay to click: only the exit can end the wait.
        co_await Engine::WaitUntil([] { return false; }, ct);
        co_return;
    }
    screen->ShowLeaveButton(true);
    co_await Engine::FirstAsync(screen->OnLeaveButtonClickAsObservable(), ct);
}

// Needs `_exitInteractable` to be set; LeaveWaitAsync checks that before it calls this.
Engine::Task<> ExpeditionLeaveStepBase::WaitExitAsync(Engine::CancellationToken ct) {
    co_await Engine::FirstAsync(_exitInteractable->OnEnterInteractAsObservable(), ct);
}

Engine::Task<> ExpeditionLeaveStepBase::LeaveWaitAsync(Engine::CancellationToken ct) {
    if (!_exitInteractable)
        co_return;
    // Undoes the hiding done in OnInit, before the focus points the player at it.
    _exitInteractable->GetGameObject()->SetActive(true);
    Engine::Transform* exit = _exitInteractable->GetTransform();
    // Not awaited: the wait below starts without regard to when the focus is done.
    if (_info.FocusOnStart())
        FocusTargetAsync(exit);
    SetFocusTarget(exit);
    // With the default delay of 5 s, an exit entered at 3 s ends the wait before the button is
    // shown. The button's task still runs on with the same token and shows it at 5 s, unless that
    // token is cancelled first.
    co_await Engine::WhenAny(RunLeaveButton(ct), WaitExitAsync(ct));
}

// Call it after CompleteExpedition, and run the presenter it returns. Of what is gathered here
// only the screen factory is checked; the other services are handed over even when null.
std::shared_ptr<Ex::Ui::ExpeditionResultScreenPresenter> ExpeditionLeaveStepBase::MakeResult() {
    if (!_screenFactory)
        throw Engine::InvalidOperationException("Step '" + Path() + "': no screen factory for the expedition result.");
    Ex::Ui::ExpeditionResultServices services;
    services.Expeditions = _expeditionsService;
    services.PlayerInput = Flow()->TryResolve<Ui::IPlayerInputBlocker>();
    services.Time = _timeService;
    // Held weakly, so the result screen does not keep the indicators service alive; once that has
    // gone, the call does nothing.
    services.SetIndicatorsVisible = [indicators = std::weak_ptr(Flow()->TryResolve<Indicators::OffscreenIndicatorsService>())](
                                        bool visible) {
        if (auto service = indicators.lock())
            service->SetIndicatorsVisible(visible);
    };
    services.TutorialScreen = TutorialScreen();
    services.ConsumablesData = Flow()->TryResolve<Consumables::ConsumablesData>();
    services.RewardedAds = _rewardedAdsService;
    services.Consumables = Flow()->TryResolve<Consumables::ConsumablesService>();
    // The step's own id marks the result screen's adverts; a step without one marks none.
    Core::ScriptableId advertId;
    if (const World::WorldObjectId* id = Id())
        advertId = *id;
    // The step keeps a share for ResultPresenter and the caller gets another. A later call
    // replaces the step's share only, so a presenter still held by its running task lives on.
    _result = std::make_shared<Ex::Ui::ExpeditionResultScreenPresenter>(*_screenFactory, std::move(services), advertId);
    return _result;
}

} // namespace Tarnvale::Gameplay::Tutorial
