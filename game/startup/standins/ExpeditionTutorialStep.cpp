/*
 * Drives an expedition's quest from start to result screen as one cancellable coroutine. OnRun
 * looks up the services, creates a cancellation source and launches ExpeditionCompleteAsync, which
 * polls the chest and enemy counts, waits for the leave click, completes the expedition and shows
 * the result. StopAll runs from OnClear and also at the head of OnRun, so a new run first cancels
 * the one before it. The destructor does a smaller teardown that leaves both screen presenters
 * alone.
 */
#include "game/startup/standins/ExpeditionTutorialStep.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/time/TimeService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionResultScreen.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Standins {

namespace Ex = Gameplay::Expeditions;

const Engine::FieldList<ExpeditionTutorialStep>& ExpeditionTutorialStep::Fields() {
    using S = ExpeditionTutorialStep;
    // Built on the first call; later calls return the same list.
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("ExpeditionTutorialStep").Field("_leaveButtonDelay", &S::_leaveButtonDelay);
    return fields;
}

ExpeditionTutorialStep::ExpeditionTutorialStep() = default;

// The run state is not copied: services, cancellation source, subscription and counts take their
// in-class defaults, so a copy starts idle.
ExpeditionTutorialStep::ExpeditionTutorialStep(const ExpeditionTutorialStep& other)
    : WorldObjectComponentBase(other), _leaveButtonDelay(other._leaveButtonDelay) {}

ExpeditionTutorialStep::~ExpeditionTutorialStep() {
    // The scene's UI may be gone already: only the step's own work ends here.
    if (auto cts = std::move(_cts)) {
        cts->Cancel();
        cts->Dispose();
    }
    if (auto died = std::move(_enemyDied))
        died->Dispose();
}

void ExpeditionTutorialStep::OnRun() {
    // _cts is replaced below, so the old run has to be cancelled while its source is still
    // reachable.
    StopAll();
    World::WorldObjectFlow* flow = GetFlow();
    _expeditionsService = flow->TryResolve<Ex::ExpeditionsService>();
    if (!_expeditionsService || !_expeditionsService->IsExpedition()) {
        Engine::Log::Warning("[Expeditions] ExpeditionTutorialStep on '{}': not on an expedition, nothing to complete",
                             GetGameObject()->Path());
        return;
    }
    auto tutorialScreen = flow->TryResolve<Ex::Ui::ExpeditionTutorialScreen>();
    // The screen is optional. The handle is kept beside the raw pointer because only the handle
    // can tell StopAll that the screen has been destroyed.
    _tutorialScreen = tutorialScreen.get();
    _tutorialScreenHandle = _tutorialScreen ? _tutorialScreen->GetHandle() : Engine::Handle<Engine::Component>();
    _completed = false;
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    // Nobody awaits the task, so the token is the way to stop it.
    ExpeditionCompleteAsync(_cts->Token()).Forget();
}

void ExpeditionTutorialStep::OnClear() {
    StopAll();
}

void ExpeditionTutorialStep::StopAll() {
    // Moving the source out empties the member first, so a teardown re-entered through Cancel
    // finds nothing left to cancel.
    if (auto cts = std::move(_cts)) {
        cts->Cancel();
        cts->Dispose();
    }
    if (auto died = std::move(_enemyDied))
        died->Dispose();
    if (_result && _result->IsRunning())
        _result->Stop();
    if (_overlay && !_tutorialScreenHandle.IsDestroyed())
        _overlay->Stop();
    // Chests are appended on each run, so leftovers would be counted twice by the next one.
    _chestFlows.clear();
}

int ExpeditionTutorialStep::OpenedChests() const {
    int opened = 0;
    for (const Ex::ExpeditionChestFlow* chest : _chestFlows)
        if (chest->IsCollected())
            ++opened;
    return opened;
}

Engine::Task<> ExpeditionTutorialStep::ExpeditionCompleteAsync(Engine::CancellationToken ct) {
    World::WorldObjectFlow* flow = GetFlow();
    auto world = flow->Resolve<World::WorldObjectsService>();
    // A copy, so the thresholds stay fixed for the whole run.
    const Ex::ExpeditionQuestConfig quest = _expeditionsService->GetExpeditionInfo().Config.Quest;

    while (!world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>())
        co_await Engine::Yield(ct);
    if (_tutorialScreen) {
        _overlay = std::make_unique<Ex::Ui::ExpeditionTutorialScreenPresenter>(*_tutorialScreen, _expeditionsService);
        _overlay->Run();
    }

    // Kills made while the chests are still to open count too; a resumed run starts from the
    // spawners' saved counts.
    _enemies = 0;
    // Deaths so far are summed first: spawners with 3 and 2 dead start the count at 5. No co_await
    // separates this from the subscription, so the coroutine cannot be suspended between the two.
    for (const Gameplay::Combat::EnemySpawnerFlow* spawner : world->GetObjects<Gameplay::Combat::EnemySpawnerFlow>())
        _enemies += spawner->DiedCount();
    // The callback captures this, so the subscription must be disposed before the step goes;
    // StopAll and the destructor both do that.
    _enemyDied = world->OnEnemyDiedAsObservable().Subscribe([this](const std::shared_ptr<const World::WorldObjectId>&) { ++_enemies; });
    for (Ex::ExpeditionChestFlow* chest : world->GetObjects<Ex::ExpeditionChestFlow>())
        _chestFlows.push_back(chest);
    for (;;) {
        // Chests are recounted on each pass, while enemy deaths arrive through the subscription.
        // For a quest of 2 chests and 5 enemies, 2 opened and 4 dead keep waiting, and the fifth
        // death ends the loop on the next pass. A quest of 0 and 0 passes without yielding.
        _chests = OpenedChests();
        if (_chests >= quest.Chests && _enemies >= quest.Enemies)
            break;
        co_await Engine::Yield(ct);
    }
    // Deaths after this point no longer change the count.
    if (auto died = std::move(_enemyDied))
        died->Dispose();

    // Without a screen there is no button to wait for, and the expedition completes as soon as the
    // quest is met.
    if (_tutorialScreen) {
        co_await RunLeaveButton(ct);
        _tutorialScreen->ShowLeaveButton(false);
    }
    _expeditionsService->CompleteExpedition();
    _completed = true;

    Ex::Ui::ExpeditionResultServices services;
    services.Expeditions = _expeditionsService;
    services.PlayerInput = flow->TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    services.Time = flow->TryResolve<Core::TimeService>();
    // Held weakly, so the callback does not keep the indicators alive and does nothing when they
    // are absent.
    services.SetIndicatorsVisible = [indicators = std::weak_ptr(flow->TryResolve<Gameplay::Indicators::OffscreenIndicatorsService>())](
                                        bool visible) {
        if (auto service = indicators.lock())
            service->SetIndicatorsVisible(visible);
    };
    services.TutorialScreen = _tutorialScreen;
    services.ConsumablesData = flow->TryResolve<Consumables::ConsumablesData>();
    services.RewardedAds = flow->TryResolve<Services::Ads::RewardedAdsService>();
    services.Consumables = flow->TryResolve<Consumables::ConsumablesService>();
    // The step runner's id stands for the step's own: it marks the result screen's adverts.
    Core::ScriptableId advertId;
    if (const auto* id = flow->TryGetId())
        advertId = *id;
    _result = std::make_shared<Ex::Ui::ExpeditionResultScreenPresenter>(*flow->Resolve<Gameplay::Ui::ScreenFactory>(),
                                                                        std::move(services), advertId);
    // The local reference keeps the presenter alive across the await even if the step and its
    // _result are destroyed meanwhile.
    const std::shared_ptr<Ex::Ui::ExpeditionResultScreenPresenter> result = _result;
    co_await result->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, ct);
    // A run cancelled with the level may have outlived this step.
    if (ct.IsCancellationRequested())
        co_return;
    if (_overlay)
        _overlay->RunLeaveButton();
}

Engine::Task<> ExpeditionTutorialStep::RunLeaveButton(Engine::CancellationToken ct) {
    co_await Engine::Delay(_leaveButtonDelay, ct);
    _tutorialScreen->ShowLeaveButton(true);
    // Returns on the first click; the caller then hides the button.
    co_await Engine::FirstAsync(_tutorialScreen->OnLeaveButtonClickAsObservable(), ct);
}

} // namespace Tarnvale::Standins
