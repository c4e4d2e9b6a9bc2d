/*
 * Drives a collector's cycle from two sides that share one saved component. Interaction events
 * lower its work time through CollectingWork, which pushes a newly reached stage through a subject
 * to OnCollect for payment. Meanwhile the loop in OnRunAsync watches the same work time and moves
 * on to the reload once it drops below zero. OnInit has to run first, because it resolves the
 * services, checks the config and loads the component that the run dereferences without a null
 * test.
 */
#include "game/buildings/collector/CollectorBuildingFlow.h"

#include <cmath>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "game/buildings/BuildingCountdown.h"
#include "game/buildings/collector/CollectorBuildingInteractable.h"
#include "game/buildings/collector/CollectorBuildingView.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<CollectorBuildingFlow>& CollectorBuildingFlow::Fields() {
    static const Engine::FieldList<CollectorBuildingFlow> fields =
        Engine::FieldList<CollectorBuildingFlow>("CollectorBuildingFlow")
            .Base(World::WorldObjectFlow::Fields())
            .Field("_configId", &CollectorBuildingFlow::_configId);
    return fields;
}

CollectorBuildingFlow::CollectorBuildingFlow() = default;

// Services, saved component, subject and subscriptions start empty in a copy, so two buildings
// share neither progress nor listeners. _configId still holds the source's pointer until OnCopied
// passes it through the copy map.
CollectorBuildingFlow::CollectorBuildingFlow(const CollectorBuildingFlow& other)
    : World::WorldObjectFlow(other), _configId(other._configId) {}

CollectorBuildingFlow::~CollectorBuildingFlow() = default;

void CollectorBuildingFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
}

std::string CollectorBuildingFlow::ConfigId() const {
    return _configId ? _configId->Id() : std::string();
}

// With a WorkDuration of 10 and 5 stages a slice is 2: 8.01 left gives 5 - ceil(4.005) = 0, 8 left
// gives 1, and 0 left gives 5. CheckConfig keeps both divisors above zero for the calls made here.
int CollectorBuildingFlow::Stage(float workTime, float workDuration, int stages) {
    const float slice = workDuration / static_cast<float>(stages);
    return stages - static_cast<int>(std::ceil(workTime / slice));
}

// The order matters: CheckConfig needs the config and the consumables service, LoadSaved fills a
// new component from the checked WorkDuration, and Stage reads the loaded work time.
void CollectorBuildingFlow::OnInit() {
    _time = Resolve<Core::TimeService>();
    _config = Core::ConfigsServiceExtension::Get<CollectorBuildingConfig>(*Resolve<Core::IConfigsService>(), ConfigId());
    _consumablesService = Resolve<Consumables::ConsumablesService>();
    CheckConfig();
    LoadSaved();
    // Starting from the stage the saved work time already reached keeps the first tick after a
    // load from paying it again.
    _oldStage = Stage(_persistent->CurrentWorkTime(), _config.WorkDuration, _config.Stages);
    _timeLeft.SetValue(-1.0);
    _isWorking = false;
}

void CollectorBuildingFlow::CheckConfig() const {
    const std::string where = "Collector building '" + ObjectName() + "' (config " + ConfigId() + ")";
    if (_config.Stages < 1)
        throw Engine::ArgumentException(where + ": Stages is " + std::to_string(_config.Stages) + ", it needs 1 or more.");
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(_config.WorkDuration > 0.0f))
        throw Engine::ArgumentException(where + ": WorkDuration needs to be above 0.");
    if (!(_config.ReloadDuration > 0.0f))
        throw Engine::ArgumentException(where + ": ReloadDuration needs to be above 0.");
    for (size_t row = 0; row < _config.Reward.size(); ++row)
        if (!_consumablesService->Contains(_config.Reward[row].Name))
            throw Engine::ArgumentException(where + ": reward row " + std::to_string(row) + " names '" +
                                            _config.Reward[row].Name + "', which is not in the catalogue.");
}

// A saved object may exist without this component; the component is then added to that object, and
// a new object is created only when there is none. Fresh state starts in Work with a full cycle
// and is queued for saving at once.
void CollectorBuildingFlow::LoadSaved() {
    auto& storage = *Resolve<Persistence::LevelPersistenceService>();
    std::shared_ptr<Persistence::PersistentObject> saved;
    if (storage.TryGet(*Id(), saved) && saved->Has<Persistence::CollectorBuildingPersistentComponent>()) {
        _persistent = saved->GetOrAdd<Persistence::CollectorBuildingPersistentComponent>();
        return;
    }
    if (!saved)
        saved = storage.Create(*Id());
    _persistent = saved->GetOrAdd<Persistence::CollectorBuildingPersistentComponent>();
    _persistent->StartTime = Persistence::kNotStartedTime;
    _persistent->SetState(CollectorBuildingState::Work);
    _persistent->SetCurrentWorkTime(_config.WorkDuration);
    _persistent->RequestSave();
}

// Before Init this reports Work while CurrentWorkTime reports 0, and that 0 holds the view's
// animation loop at its first wait.
CollectorBuildingState CollectorBuildingFlow::GetState() const {
    return _persistent ? _persistent->State() : CollectorBuildingState::Work;
}

float CollectorBuildingFlow::CurrentWorkTime() const {
    return _persistent ? _persistent->CurrentWorkTime() : 0.0f;
}

// Setting the same state again asks for no save. Unlike the getters, this needs _persistent to be
// loaded.
void CollectorBuildingFlow::SetState(CollectorBuildingState state) {
    if (_persistent->State() == state)
        return;
    _persistent->SetState(state);
    _persistent->RequestSave();
}

void CollectorBuildingFlow::SetStartTime(double startTime) {
    if (_persistent->StartTime == startTime)
        return;
    _persistent->StartTime = startTime;
    _persistent->RequestSave();
}

Engine::Task<> CollectorBuildingFlow::OnRunAsync(Engine::CancellationToken ct) {
    _view = Get<CollectorBuildingView>();
    _interactable = Get<CollectorBuildingInteractable>();
    // Dropping the subscriptions of an earlier run first keeps one stage from being paid twice
    // after a rerun.
    if (_disposable)
        _disposable->Dispose();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    _disposable->Add(_onCollectSubject.AsObservable().Subscribe([this](const int&) { OnCollect(); }));
    if (_interactable) {
        _disposable->Add(_interactable->OnInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { OnInteract(); }));
        _disposable->Add(_interactable->OnExitInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { _isWorking = false; }));
    }
    while (true) {
        // The test is strictly below zero, so exactly 0 left stays in Work until one more tick. A
        // building loaded with its cycle used up passes at once and resumes its reload from the
        // saved start.
        co_await Engine::WaitUntil([this] { return _persistent->CurrentWorkTime() < 0.0f; }, ct);
        SetState(CollectorBuildingState::Done);
        // The next cycle counts its stages from 1 again; with the old value kept, CollectingWork
        // would find no higher stage and pay nothing.
        _oldStage = 0;
        co_await WaitTimeAsync(ct);
    }
}

void CollectorBuildingFlow::OnCollect() {
    const Consumables::TransactionSource source(ObjectName(), Consumables::TransactionType::Collector);
    for (const auto& row : _config.Reward)
        _consumablesService->TryGiveAmount(row, source, 1.0f);
    // The stage's work time goes with its reward: a restart must not pay the stage again.
    _persistent->RequestSave();
    if (_view)
        _view->ShowToast(_config.Reward);
}

// Runs on each interaction of the zone, so the popup calls repeat many times a second and rely on
// the view ignoring repeats. The state decides whether the interaction is work or only shows the
// reload.
void CollectorBuildingFlow::OnInteract() {
    if (GetState() == CollectorBuildingState::Work) {
        if (_view) {
            _view->TryShowProgressPopupAsync().Forget();
            _view->HideSpeedUpPopup();
        }
        CollectingWork();
        return;
    }
    if (_view) {
        _view->HideProgressPopupAsync();
        // _timeLeft is -1 until WaitTimeAsync sets it, so no time-skip popup opens before there is
        // time to skip.
        if (_timeLeft.Value() > 0.0)
            _view->ShowSpeedUpPopup();
    }
}

float CollectorBuildingFlow::TickDeltaTime() const {
    // Work ticks come from the fixed step, whose own length is the tick's time.
    const Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
    if (loop && loop->IsInFixedStep())
        return loop->FixedDeltaTime();
    return _time->GetDeltaTime();
}

void CollectorBuildingFlow::CollectingWork() {
    _isWorking = true;
    _persistent->SetCurrentWorkTime(_persistent->CurrentWorkTime() - TickDeltaTime());
    const int stage = Stage(_persistent->CurrentWorkTime(), _config.WorkDuration, _config.Stages);
    // Only a stage above the last one paid is published. _oldStage is raised before OnNext, so a
    // subscriber that ticks again from inside the call cannot pay the same stage twice.
    if (stage > _oldStage) {
        _oldStage = stage;
        _onCollectSubject.OnNext(stage);
    }
}

Engine::Task<> CollectorBuildingFlow::WaitTimeAsync(Engine::CancellationToken ct) {
    if (_persistent->StartTime < 0.0)
        SetStartTime(_time->GetUtcTime());
    // Time spent with the game closed counts.
    _timeLeft.SetValue(_config.ReloadDuration - (_time->GetUtcTime() - _persistent->StartTime));
    co_await CountDownAsync(*_time, _timeLeft, ct);
    SetStartTime(Persistence::kNotStartedTime);
    // The refill has to come before the return to OnRunAsync, whose wait would otherwise see the
    // negative work time and start another reload at once.
    _persistent->SetCurrentWorkTime(_config.WorkDuration);
    SetState(CollectorBuildingState::Work);
    _persistent->RequestSave();
}

// Both values have to move: the running countdown works on _timeLeft, while the saved start is
// read again only by the next WaitTimeAsync. Skipping 20 with 15 left sets _timeLeft to -1, and a
// start of 1000 becomes 980.
void CollectorBuildingFlow::SpeedUp(float time) {
    const double left = _timeLeft.Value() - time;
    _timeLeft.SetValue(left > 0.0 ? left : -1.0);
    if (_persistent && _persistent->StartTime >= 0.0)
        SetStartTime(_persistent->StartTime - time);
}

void CollectorBuildingFlow::OnClear() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    // Without its subscriptions the flow no longer hears the exit event that would clear this
    // flag.
    _isWorking = false;
}

std::shared_ptr<void> CollectorBuildingFlow::ResolveAgentService(std::type_index type) const {
    return Container().ResolveUntyped(type);
}

} // namespace Tarnvale::Gameplay::Buildings
