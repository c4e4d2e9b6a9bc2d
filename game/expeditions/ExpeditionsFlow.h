#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/utils/random/ISystemRandom.h"
#include "game/expeditions/ExpeditionInfo.h"
#include "game/expeditions/ExpeditionsArgsData.h"
#include "game/expeditions/IExpeditionLevels.h"
#include "game/expeditions/world/ExpeditionContentSelection.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/ConsumableAmountByNamePersistentComponent.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Expeditions {

/// The collaborators every flow of a level shares; the service hands its own to each flow.
struct ExpeditionsFlowServices {
    std::shared_ptr<Core::IConfigsService> Configs;
    std::shared_ptr<Persistence::LevelPersistenceService> LevelPersistence;
    std::shared_ptr<IExpeditionLevels> Levels;
    std::shared_ptr<Consumables::ConsumablesData> ConsumablesData;
    std::shared_ptr<Consumables::ConsumablesService> Consumables;
    std::shared_ptr<IExpeditionsCutscene> Cutscene;
    /// May be null: then the chosen enemy spawners are switched on but neither added nor run.
    std::shared_ptr<World::WorldObjectsService> WorldObjects;
};

/// Runs one group entry: its expeditions in order with their states, the expedition being played
/// (if any) with its loot and death mark, and the sequences that enter, leave, complete and
/// restart it. An entry is playing only in the scene its saved expedition names; elsewhere a saved
/// index is the trace of a leave that never finished, which Init finishes. Built and initialised by
/// the service; lives as long as it. Main thread only.
class ExpeditionsFlow {
public:
    ExpeditionsFlow(std::shared_ptr<ExpeditionsArgsData> commonArgs, Engine::Transform* objectsRoot,
                    ExpeditionsInfoArgs args, ExpeditionsFlowServices services,
                    std::shared_ptr<Utils::Random::ISystemRandom> random);
    ~ExpeditionsFlow();
    ExpeditionsFlow(const ExpeditionsFlow&) = delete;
    ExpeditionsFlow& operator=(const ExpeditionsFlow&) = delete;

    /// Reads the entry's config record; ArgumentException "Can not resolve ID = <id>" when there is
    /// none. Touches no saved record, so the service reads every entry's before any Init.
    void ReadConfig();
    /// Reads (or starts) the entry's saved object, builds the expeditions and their states, and
    /// picks up the expedition being played. Needs ReadConfig first.
    void Init();

    const Persistence::PersistenceId& GetId() const { return _id; }
    float ExpeditionEnemyIndicatorLimit() const { return _config ? _config->EnemyIndicatorRadius : 0.0f; }
    bool IsExpedition() const { return _expeditionInfo != nullptr; }
    std::vector<ExpeditionInfo>& GetExpeditions() { return _expeditions; }
    const std::vector<ExpeditionInfo>& GetExpeditions() const { return _expeditions; }
    /// Null before ReadConfig.
    const ExpeditionsConfig* GetExpeditionsConfig() const { return _config ? &*_config : nullptr; }
    const std::shared_ptr<Localization::ExpeditionLocalizedData>& GetExpeditionLocalizedData() const {
        return _args.ExpeditionLocalizedData();
    }
    /// The expedition being played; null when the entry is not being played in this scene.
    ExpeditionInfo* GetExpeditionInfo() const { return _expeditionInfo; }
    /// The saved index of the expedition being played; -1 when none.
    int ExpeditionIndex() const;
    const std::shared_ptr<Persistence::ExpeditionCompletedPersistentComponent>& CompletedExpeditionIndexPersistence() const {
        return _completed;
    }
    const std::shared_ptr<Persistence::ExpeditionPlayedCountPersistentComponent>& ExpeditionPlayedCountPersistence() const {
        return _playedCount;
    }
    const std::shared_ptr<Persistence::ConsumableAmountByNamePersistentComponent>& ExpeditionCollectedConsumablesPersistence() const {
        return _collected;
    }
    /// True when Init found the death mark of the expedition being played.
    bool ShouldShowRevive() const { return _shouldShowRevive; }

    bool AllExpeditionsCompleted() const;
    /// The content this run uses, chosen in Init; empty when the entry is not being played here.
    const ExpeditionContentSelection& ContentSelection() const { return _selection; }
    /// The active enemy spawners under the objects root that have a saved object.
    std::vector<Combat::EnemySpawnerFlow*> GetEnemies() const;

    /// Writes `index` as the entry's expedition, plays the going-to-expeditions cutscene once,
    /// saves the shared storage and loads the expedition's scene on the base level's storage.
    Engine::Task<> LoadExpedition(int index);
    /// Counts the play, clears the expedition's records and loads the base level again;
    /// `isComplete` false also publishes the abandoned stream.
    Engine::Task<> LeaveExpedition(bool isComplete);
    /// Raises the completion index when the current one is higher, publishes the streams and makes
    /// the shared level records name the base level.
    void CompleteExpedition();
    /// Clears and enters the same expedition again, not awaited; nothing (a logged error) when the
    /// entry is not being played here.
    void RestartExpedition();
    /// Removes the records of the expedition being played; an entry not being played here removes
    /// only its own records (index, loot, death mark), never the scene's.
    void ClearExpedition();
    void OnPlayerDied();
    void OnPlayerAdWatched();
    void OnAppQuit();

    Engine::Observable<bool> OnFirstCompleteExpeditionAsObservable() const { return _onFirstCompleteExpedition.AsObservable(); }
    Engine::Observable<int> OnExpeditionCompletedAsObservable() const { return _onExpeditionCompleted.AsObservable(); }
    Engine::Observable<int> OnExpeditionAbandonedAsObservable() const { return _onExpeditionAbandoned.AsObservable(); }

private:
    void ComputeStates();
    /// Counts the play of a leave that ended before the base level was loaded, and drops its
    /// entry records.
    void FinishInterruptedLeave(int index);
    void RemoveEntryRecords();
    /// The saved objects of the scene's own expedition objects: guided steps and checkpoints.
    void ClearSceneRecords();
    /// Every active puzzle under the objects root resets its saved flags, and every puzzle's
    /// records go (RemovePuzzleRecords).
    void ClearPuzzles();
    /// The saved objects of every puzzle under the objects root, inactive ones included, with their
    /// works and doors, removed by id.
    void RemovePuzzleRecords();
    void StartExpedition();
    void StartLootTracking();
    void DisposeExpeditionBag();

    std::shared_ptr<ExpeditionsArgsData> _commonArgs;
    Engine::Transform* _objectsRoot;
    ExpeditionsInfoArgs _args;
    ExpeditionsFlowServices _s;
    std::shared_ptr<Utils::Random::ISystemRandom> _rnd;
    Persistence::PersistenceId _id;

    std::optional<ExpeditionsConfig> _config;
    std::shared_ptr<Persistence::PersistentObject> _persistence;
    std::vector<ExpeditionInfo> _expeditions;
    std::shared_ptr<Persistence::ExpeditionCompletedPersistentComponent> _completed;
    std::shared_ptr<Persistence::ExpeditionPersistentComponent> _expeditionIndex;
    ExpeditionInfo* _expeditionInfo = nullptr;
    std::shared_ptr<Persistence::ExpeditionPlayedCountPersistentComponent> _playedCount;
    std::shared_ptr<Persistence::ConsumableAmountByNamePersistentComponent> _collected;
    bool _shouldShowRevive = false;
    std::unique_ptr<Engine::CompositeDisposable> _expeditionBag;
    ExpeditionContentSelection _selection;

    Engine::Subject<bool> _onFirstCompleteExpedition;
    Engine::Subject<int> _onExpeditionCompleted;
    Engine::Subject<int> _onExpeditionAbandoned;
};

} // namespace Tarnvale::Gameplay::Expeditions
