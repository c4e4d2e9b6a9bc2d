/*
 * Runs one expedition entry across scene changes, with the entry's saved object as the link
 * between them. ReadConfig must come first, then Init, which works out the state of each
 * expedition and either stays idle, finishes a leave that was cut off, or resumes the saved
 * expedition. LoadExpedition saves the chosen index and a new-run marker before it changes scene,
 * so the Init that follows there knows what to start. Leaving and restarting clear those records
 * again, while the completion index and the played counts are kept.
 */
#include "game/expeditions/ExpeditionsFlow.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/player/spawner/PlayerSpawnerFlow.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
namespace Ext = Persistence::PersistenceServiceExtension;

/// The id every flow of an entry needs; an entry naming none is broken content.
Persistence::PersistenceId RequireEntryId(const ExpeditionsInfoArgs& args) {
    // The id is resolved once at construction, so broken content fails there and not in the middle
    // of a run.
    auto id = args.PersistenceId();
    if (!id)
        throw Engine::InvalidOperationException("Expedition entry '" + args.ConfigId() + "' names no _persistenceId.");
    return *id;
}

/// Removes a saved object that may be missing.
void RemoveIfPresent(Persistence::LevelPersistenceService& storage, const Persistence::PersistenceId& id) {
    // The presence test comes first because the id may never have been saved.
    if (Ext::Has(storage, id))
        storage.Remove(id);
}
} // namespace

// `_id` is worked out from the member `_args`, since the parameter has already been moved from at
// that point.
ExpeditionsFlow::ExpeditionsFlow(std::shared_ptr<ExpeditionsArgsData> commonArgs, Engine::Transform* objectsRoot,
                                 ExpeditionsInfoArgs args, ExpeditionsFlowServices services,
                                 std::shared_ptr<Utils::Random::ISystemRandom> random)
    : _commonArgs(std::move(commonArgs)), _objectsRoot(objectsRoot), _args(std::move(args)), _s(std::move(services)),
      _rnd(std::move(random)), _id(RequireEntryId(_args)) {
    // `WorldObjects` is not part of this check, and the content selection receives it as a pointer
    // that may be null.
    if (!_s.Configs || !_s.LevelPersistence || !_s.Levels || !_s.ConsumablesData || !_s.Consumables || !_s.Cutscene)
        throw Engine::ArgumentNullException("services");
    if (!_rnd)
        throw Engine::ArgumentNullException("random");
}

// Ends the loot subscription held in the bag, so gains are no longer counted once the flow is
// gone.
ExpeditionsFlow::~ExpeditionsFlow() { DisposeExpeditionBag(); }

void ExpeditionsFlow::ReadConfig() {
    _config = Core::ConfigsServiceExtension::Get<ExpeditionsConfig>(*_s.Configs, _args.ConfigId());
}

void ExpeditionsFlow::Init() {
    if (!_config)
        throw Engine::InvalidOperationException("ExpeditionsFlow.Init before ReadConfig.");
    // The entry's saved object is made on first use, so the steps below can rely on `_persistence`
    // being set.
    _persistence = Ext::GetOrCreate(*_s.LevelPersistence, _id);
    _completed = _persistence->FirstOrDefault<Persistence::ExpeditionCompletedPersistentComponent>();
    if (!_completed) {
        _completed = _persistence->Add<Persistence::ExpeditionCompletedPersistentComponent>();
        // -1 stands for nothing completed, which makes expedition 0 the next one to unlock, as -1
        // + 1 = 0.
        _completed->SetValue(-1);
    } else {
        _persistence->SetBindingObserver(*_completed);
    }
    // The list is rebuilt from the config in full. `_expeditionInfo` will point into it, so it
    // must not grow or be reordered after Init.
    _expeditions.clear();
    _expeditions.reserve(_config->Expeditions.size());
    for (const auto& row : _config->Expeditions)
        _expeditions.push_back({row, _args.ExpeditionLocalizedData(), ExpeditionState::Locked});
    ComputeStates();

    // Without a saved index no expedition of this entry is under way, and only the states are
    // needed.
    auto saved = _persistence->FirstOrDefault<Persistence::ExpeditionPersistentComponent>();
    if (!saved)
        return;
    const int index = saved->Value();
    // The saved index may no longer fit the config, for example index 3 when only three
    // expeditions (0 to 2) remain; using it would read past the end.
    if (index < 0 || index >= static_cast<int>(_expeditions.size())) {
        Engine::Log::Error("[Expeditions] Entry '{}' saves expedition index {}, outside its {} expeditions; the entry "
                           "stays idle",
                           _args.ConfigId(), index, _expeditions.size());
        return;
    }
    // An index saved for one scene while another is running means the expedition was not left
    // properly, so it is closed here and not started.
    if (_expeditions[static_cast<size_t>(index)].Config.SceneName != _s.Levels->RunningSceneName()) {
        FinishInterruptedLeave(index);
        return;
    }
    _expeditionIndex = saved;
    _persistence->SetBindingObserver(*_expeditionIndex);
    _expeditionInfo = &_expeditions[static_cast<size_t>(index)];
    // A death that was saved and not yet cleared by OnPlayerAdWatched brings the revive offer back
    // after a restart.
    _shouldShowRevive = _persistence->Has<Persistence::ExpeditionPlayerDiedPersistentComponent>();
    _playedCount = _persistence->GetOrAdd<Persistence::ExpeditionPlayedCountPersistentComponent>();
    _collected = _persistence->GetOrAdd<Persistence::ConsumableAmountByNamePersistentComponent>();
    if (_persistence->Has<Persistence::ExpeditionNewRunPersistentComponent>()) {
        // A new run: whatever an earlier run of this scene left (one cut off before its leave
        // cleared it) goes before content is chosen. Nothing of the scene is initialised yet, so
        // the records go by id.
        ClearSceneRecords();
        ExpeditionContentSelection::RemoveRecords(_objectsRoot, *_s.LevelPersistence);
        RemovePuzzleRecords();
        _persistence->RemoveAllOf<Persistence::ExpeditionNewRunPersistentComponent>();
        // A removal asks for no save: without one the marker stays on disk, and a restart in the
        // middle of this run would clear it as a new one.
        if (const auto& requestSave = _persistence->OnBindingChanged())
            requestSave(false);
    }
    // This runs after any new-run clearing, so content is chosen from clean records; without the
    // marker, the records of the run in progress are still there to resume from.
    StartExpedition();
}

void ExpeditionsFlow::ComputeStates() {
    // With `completed` = 1 and four expeditions, 0 and 1 are Completed, 2 is Unlocked and 3 is
    // Locked; with AllUnlocked set, 3 is Unlocked too.
    const int completed = _completed->Value();
    for (size_t i = 0; i < _expeditions.size(); ++i) {
        auto& info = _expeditions[i];
        const int index = static_cast<int>(i);
        // The scene test comes before the others, so a missing level keeps an expedition Locked
        // even if it was completed before or AllUnlocked is set.
        if (!_s.Levels->HasLevel(info.Config.SceneName)) {
            // Entering would take the price and then fail to load.
            Engine::Log::Error("[Expeditions] Entry '{}': expedition {} names the scene '{}', which no level has; it stays "
                               "Locked",
                               _args.ConfigId(), index, info.Config.SceneName);
            info.State = ExpeditionState::Locked;
        } else if (index <= completed) {
            info.State = ExpeditionState::Completed;
        } else if (_config->AllUnlocked || index == completed + 1) {
            info.State = ExpeditionState::Unlocked;
        } else {
            info.State = ExpeditionState::Locked;
        }
    }
}

void ExpeditionsFlow::FinishInterruptedLeave(int index) {
    Engine::Log::Warning("[Expeditions] Entry '{}' still saves expedition {} outside its scene: finishing its leave",
                         _args.ConfigId(), index);
    auto played = _persistence->GetOrAdd<Persistence::ExpeditionPlayedCountPersistentComponent>();
    // Counts the run as played, just as LeaveExpedition does, but raises no abandoned event.
    played->PlayedCountByKeyIndex[index] += 1;
    RemoveEntryRecords();
}

// Removes what belongs to a single run. The completion index and the played counts are left alone,
// because they must outlast it.
void ExpeditionsFlow::RemoveEntryRecords() {
    if (!_persistence)
        return;
    _persistence->RemoveAllOf<Persistence::ExpeditionPersistentComponent>();
    _persistence->RemoveAllOf<Persistence::ConsumableAmountByNamePersistentComponent>();
    _persistence->RemoveAllOf<Persistence::ExpeditionPlayerDiedPersistentComponent>();
    _persistence->RemoveAllOf<Persistence::ExpeditionNewRunPersistentComponent>();
}

void ExpeditionsFlow::ClearSceneRecords() {
    if (!_objectsRoot)
        return;
    auto& storage = *_s.LevelPersistence;
    Engine::GameObject* root = _objectsRoot->GetGameObject();
    // The tutorial may have no saved id, in which case there is nothing to remove for it.
    if (auto* tutorial = root->GetComponentInChildren<IExpeditionTutorialFlow>()) {
        if (const auto* id = tutorial->TutorialPersistenceId())
            RemoveIfPresent(storage, *id);
    } else {
        Engine::Log::Warning("[Expeditions] No TutorialFlow under '{}': no guided steps to reset", root->Path());
    }
    for (auto* spawner : root->GetComponentsInChildren<Player::PlayerSpawnerFlow>())
        if (const auto* id = spawner->TryGetId())
            RemoveIfPresent(storage, *id);
}

// Puzzles first clear their own persistence, then their records are removed from storage by id.
// Init uses only the second step, since its puzzles are not initialised yet.
void ExpeditionsFlow::ClearPuzzles() {
    if (!_objectsRoot)
        return;
    for (auto* puzzle : _objectsRoot->GetGameObject()->GetComponentsInChildren<Puzzles::PuzzleFlow>())
        puzzle->ClearPersistence();
    RemovePuzzleRecords();
}

void ExpeditionsFlow::RemovePuzzleRecords() {
    if (!_objectsRoot)
        return;
    for (const auto* puzzle : _objectsRoot->GetGameObject()->GetComponentsInChildren<Puzzles::PuzzleFlow>(true))
        puzzle->RemoveRecords(*_s.LevelPersistence);
}

void ExpeditionsFlow::StartExpedition() {
    // Any earlier bag goes first; otherwise two loot subscriptions would be live and each gain
    // would count twice.
    DisposeExpeditionBag();
    _expeditionBag = std::make_unique<Engine::CompositeDisposable>();
    // Tracking begins before content is selected, so a gain raised during the selection is counted
    // as well.
    StartLootTracking();
    _selection.Select({_objectsRoot, ExpeditionIndex(), &*_config, &_expeditionInfo->Config, _rnd.get(),
                       _s.LevelPersistence.get(), _s.Configs.get(), _s.WorldObjects.get()});
}

void ExpeditionsFlow::StartLootTracking() {
    // The handler captures copies of these two pointers and not the flow itself, so it keeps what
    // it needs alive.
    auto collected = _collected;
    auto data = _s.ConsumablesData;
    Engine::AddTo(_s.Consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
                      [collected, data](const Consumables::ConsumablesChangeAmount& change) {
                          // Only gains are added up: changes of +5, -2 and +3 leave a total of 8,
                          // so spending loot does not lower what was collected.
                          if (change.Amount <= 0)
                              return;
                          const auto* consumable = data->GetData(change.Id);
                          if (!consumable)
                              return;
                          // Totals are kept by consumable name, not by id, and the loot adds to
                          // whatever the saved component already holds for this run.
                          collected->Amount[consumable->Name()] += change.Amount;
                      }),
                  *_expeditionBag);
}

void ExpeditionsFlow::DisposeExpeditionBag() {
    // Resetting the pointer makes a second call do nothing, which matters because clearing,
    // restarting and destruction all come through here.
    if (_expeditionBag) {
        _expeditionBag->Dispose();
        _expeditionBag.reset();
    }
}

// -1 means no expedition is active, so callers must not use the result as a list index without a
// check.
int ExpeditionsFlow::ExpeditionIndex() const { return _expeditionIndex ? _expeditionIndex->Value() : -1; }

bool ExpeditionsFlow::AllExpeditionsCompleted() const {
    // With three expeditions the last index is 2, so a completion index of 2 is enough. An entry
    // with no expeditions counts as completed after Init, as -1 >= -1; before Init the answer is
    // false.
    return _completed && _completed->Value() >= static_cast<int>(_expeditions.size()) - 1;
}

std::vector<Combat::EnemySpawnerFlow*> ExpeditionsFlow::GetEnemies() const {
    std::vector<Combat::EnemySpawnerFlow*> enemies;
    if (!_objectsRoot)
        return enemies;
    // A spawner is listed only if it has an id and storage holds an object for it; the others are
    // left out.
    for (auto* spawner : _objectsRoot->GetGameObject()->GetComponentsInChildren<Combat::EnemySpawnerFlow>())
        if (const auto* id = spawner->TryGetId(); id && Ext::Has(*_s.LevelPersistence, *id))
            enemies.push_back(spawner);
    return enemies;
}

Engine::Task<> ExpeditionsFlow::LoadExpedition(int index) {
    if (index < 0 || index >= static_cast<int>(_expeditions.size()))
        throw Engine::ArgumentOutOfRangeException("index: entry '" + _args.ConfigId() + "' has no expedition " +
                                                  std::to_string(index));
    // The name is copied because the coroutine needs it after it has been suspended, when a
    // reference into `_expeditions` might no longer hold.
    const std::string sceneName = _expeditions[static_cast<size_t>(index)].Config.SceneName;
    if (!_s.Levels->HasLevel(sceneName))
        throw Engine::InvalidOperationException("Expedition " + std::to_string(index) + " of entry '" + _args.ConfigId() +
                                                "' names the scene '" + sceneName + "', which no level has.");
    // What is needed after the cutscene is copied into locals, so no member of the flow is read
    // after the first co_await, and the flow may be destroyed in the meantime.
    auto levels = _s.Levels;
    auto storage = _s.LevelPersistence;
    const Persistence::PersistenceId id = _id;
    // Nothing is saved until the cutscene ends, so quitting during it leaves the entry as it was.
    co_await _s.Cutscene->RunGoingExpeditionsCutscene(Engine::CancellationToken::None());
    auto object = Ext::GetOrCreate(*storage, id);
    // One saved index per entry: a second one would be read in place of the new value.
    object->GetOrAdd<Persistence::ExpeditionPersistentComponent>()->SetValue(index);
    // The marker tells the next Init to clear what an earlier run left in the scene; without it
    // the new run would resume from those records.
    object->GetOrAdd<Persistence::ExpeditionNewRunPersistentComponent>();
    co_await levels->LeaveLevelAsync();
    // The load is started but not awaited, so this task ends before the new scene is ready.
    levels->LoadLevelAllAsync(sceneName).Forget();
}

// `isComplete` only decides whether the abandoned event is raised. It records no completion; that
// is the work of CompleteExpedition, which has to be called before this while the expedition is
// still active.
Engine::Task<> ExpeditionsFlow::LeaveExpedition(bool isComplete) {
    if (!IsExpedition())
        co_return;
    const int index = ExpeditionIndex();
    if (!isComplete)
        _onExpeditionAbandoned.OnNext(index);
    // The count goes up before the clearing, which leaves the played counts in place.
    _playedCount->PlayedCountByKeyIndex[index] += 1;
    ClearExpedition();
    // The local copy keeps the level service alive across both waits, even if the flow goes away
    // when the level is left.
    auto levels = _s.Levels;
    co_await levels->LeaveLevelAsync();
    co_await levels->LoadLevelInOrderAsync(levels->GetActiveLevelIndex());
}

void ExpeditionsFlow::CompleteExpedition() {
    if (!IsExpedition())
        throw Engine::InvalidOperationException("not on an expedition");
    const int index = ExpeditionIndex();
    // The index only ever rises here: with 2 saved, replaying expedition 0 keeps 2 and raises no
    // first-completion event, but the completed event still goes out with 0.
    if (_completed->Value() < index) {
        _completed->SetValue(index);
        _onFirstCompleteExpedition.OnNext(true);
    }
    _onExpeditionCompleted.OnNext(index);
    _s.Levels->SetLevelAllPersistence(_s.Levels->GetActiveLevelIndex());
}

void ExpeditionsFlow::RestartExpedition() {
    if (!IsExpedition()) {
        // Starting with no expedition would save index -1 and break every later start.
        Engine::Log::Error("[Expeditions] RestartExpedition on entry '{}', which is not being played: nothing to restart",
                           _args.ConfigId());
        return;
    }
    // The index is the distance of the active row from the start of the list, so a pointer to the
    // third row gives 2. It is taken before the clearing removes the saved index.
    const int index = static_cast<int>(_expeditionInfo - _expeditions.data());
    // Clearing comes first because LoadExpedition writes a fresh index and marker, which a later
    // clearing would remove. A restart raises no abandoned event and adds nothing to the played
    // count.
    ClearExpedition();
    LoadExpedition(index).Forget();
}

// Scene, puzzle and content records are cleared only during an expedition, while the entry's run
// records and the bag are dropped in any case.
void ExpeditionsFlow::ClearExpedition() {
    if (IsExpedition()) {
        ClearSceneRecords();
        ClearPuzzles();
        _selection.Clear(_objectsRoot, *_s.LevelPersistence);
    }
    RemoveEntryRecords();
    DisposeExpeditionBag();
}

void ExpeditionsFlow::OnPlayerDied() {
    // The test keeps it to one marker however often a death is reported before the marker is
    // removed.
    if (_persistence && !_persistence->Has<Persistence::ExpeditionPlayerDiedPersistentComponent>())
        _persistence->Add<Persistence::ExpeditionPlayerDiedPersistentComponent>();
}

void ExpeditionsFlow::OnPlayerAdWatched() {
    if (_persistence)
        _persistence->RemoveAllOf<Persistence::ExpeditionPlayerDiedPersistentComponent>();
}

// Only raises the event and leaves the run's records alone, so a later Init in the same scene can
// pick the expedition up again.
void ExpeditionsFlow::OnAppQuit() {
    if (IsExpedition())
        _onExpeditionAbandoned.OnNext(ExpeditionIndex());
}

} // namespace Tarnvale::Gameplay::Expeditions
