#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/core/services/app/AppStateProviders.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/services/analytics/IAnalyticsService.h"

namespace Tarnvale::Gameplay::Expeditions {

/// The level's one entry to the expeditions: one flow per group entry, built and initialised by
/// Init, and the operations the rest of the game asks of them. The current flow is the first flow
/// whose entry is being played in this scene; the operations that need one throw
/// InvalidOperationException "not on an expedition" without it. Level object scope (bound by
/// ExpeditionsInstaller, disposed with the scope); main thread only.
class ExpeditionsService : public Engine::IDisposable {
public:
    using FlowPtr = std::shared_ptr<ExpeditionsFlow>;
    using FlowsByName = std::vector<std::pair<std::string, std::vector<FlowPtr>>>;
    using RandomFactory = std::function<std::shared_ptr<Utils::Random::ISystemRandom>()>;

    using Inject = Engine::Inject<Core::IConfigsService, Persistence::LevelPersistenceService, IExpeditionLevels,
                                  Core::IAppQuitProvider, Consumables::ConsumablesData, Consumables::ConsumablesService,
                                  IExpeditionsCutscene, Services::Analytics::IAnalyticsService,
                                  World::WorldObjectsService>;
    ExpeditionsService(std::shared_ptr<Core::IConfigsService> configsService,
                       std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                       std::shared_ptr<IExpeditionLevels> levelsLoadService,
                       std::shared_ptr<Core::IAppQuitProvider> appQuitProvider,
                       std::shared_ptr<Consumables::ConsumablesData> consumablesData,
                       std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                       std::shared_ptr<IExpeditionsCutscene> cutsceneService,
                       std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
                       std::shared_ptr<World::WorldObjectsService> worldObjectsService,
                       std::shared_ptr<ExpeditionsArgsData> args, Engine::Transform* objectsRoot);
    ~ExpeditionsService() override;

    /// Where each flow takes its random source (by default a new generator of its own); set before Init.
    void SetRandomFactory(RandomFactory factory) { _randomFactory = std::move(factory); }

    /// Once, by the level start-up before the world objects initialise: builds a flow per entry,
    /// reads every entry's config record (ArgumentException "Can not resolve ID = <id>" before any
    /// saved record changes), then initialises the flows in order.
    void Init();
    void Dispose() override;

    /// The flows by group name, in the order of the groups; two groups of one name share a list.
    const FlowsByName& ExpeditionsFlows() const { return _expeditionsFlows; }
    /// The flows of that group; null when none has that name.
    const std::vector<FlowPtr>* GetExpeditionsFlows(const std::string& groupName) const;
    /// Every flow, group after group.
    std::vector<FlowPtr> GetAllExpeditionsFlows() const { return _allFlows; }

    /// Allocates nothing: the HUD reads it every frame.
    bool IsExpedition() const { return CurrentExpedition() != nullptr; }
    /// Whether the level loader has the scene an expedition names.
    bool HasExpeditionScene(const std::string& sceneName) const;
    ExpeditionsFlow* CurrentExpedition() const;
    ExpeditionsFlow* GetExpeditionsFlow(const Core::ScriptableId& id) const;
    ExpeditionsFlow* GetExpeditionsFlowFirst() const { return _allFlows.empty() ? nullptr : _allFlows.front().get(); }
    /// The entry of the first flow holding an Unlocked expedition (not necessarily the current one).
    const Persistence::PersistenceId* GetCurrentExpeditionsId() const;
    const ExpeditionsConfig* GetExpeditionsConfig(const Core::ScriptableId& id) const;
    std::vector<ExpeditionInfo>* GetExpeditions(const Core::ScriptableId& id) const;
    std::vector<Combat::EnemySpawnerFlow*> GetEnemies(const Core::ScriptableId& id) const;

    /// Reports "expedition_start" and starts the entry's LoadExpedition, not awaited. The caller
    /// has checked the combat power and taken the price.
    void LoadExpedition(int index, const Core::ScriptableId& id);
    /// Nothing outside an expedition; else reports "expedition_finish" and leaves it (the task ends
    /// with the base level loaded).
    Engine::Task<> LeaveExpedition(bool isComplete);
    void CompleteExpedition();
    /// The first flow with that id restarts; nothing when none has it.
    void RestartExpedition(const Core::ScriptableId& id);
    void OnPlayerDied();
    void OnPlayerAdWatched();
    /// ClearExpedition on every flow in order, then drops every flow.
    void ClearAllExpeditions();
    ExpeditionInfo& GetExpeditionInfo() const;
    int GetExpeditionIndex() const;
    Persistence::ConsumableAmountByNamePersistentComponent& GetExpeditionCollectedConsumablesPersistence() const;
    /// The saved highest completed index of that entry: -1 when none (an index, not a count).
    int GetCompletedExpeditionsCount(const Core::ScriptableId& id) const;
    /// Read every frame by the off-screen indicators; 0 outside an expedition.
    float ExpeditionEnemyIndicatorLimit() const;
    /// True when the current expedition's saved death has not been revived; false outside one.
    bool ShouldShowRevive() const;
    std::shared_ptr<IExpeditionLevelData> GetExpeditionLevelData(const ExpeditionInfo& info) const;

    std::shared_ptr<World::WorldObjectId> GetCarBuildingUnlockObjectIdByName(const std::string& groupName) const;
    std::shared_ptr<World::WorldObjectId> GetCarBuildingUnlockObjectIdById(const Core::ScriptableId& id) const;
    std::shared_ptr<World::WorldObjectId> GetExpeditionBuildingUnlockObjectId(const std::string& groupName) const;
    std::shared_ptr<World::WorldObjectId> GetExpeditionBuildingUnlockObjectIdById(const Core::ScriptableId& id) const;
    const ExpeditionsInfoArgsList* GetExpeditionInfoArgsListByCarId(const World::WorldObjectId& id) const;
    std::string GetExpeditionIcon(const std::string& groupName) const;
    std::vector<std::shared_ptr<World::WorldObjectId>> RequirementIds(const std::string& groupName) const;
    const std::string* GetRequirementSprite(const World::WorldObjectId& id, const std::string& groupName) const;
    std::pair<const Localization::DynamicLocalizationBinding*, const std::string*> GetRequirementText(
        const World::WorldObjectId& id, const std::string& groupName) const;
    const Persistence::PersistenceId* GetExpeditionByPickupId(const Consumables::ConsumablePersistenceId& id) const;
    /// The entry of the first flow with an expedition whose finds hold that consumable; null when none.
    const Persistence::PersistenceId* GetExpeditionByPickupName(const std::string& name) const;
    /// The index (within its entry) of the first expedition whose finds hold that consumable; 0
    /// when none does, as for a find of the first expedition.
    int GetExpeditionIndexByPickupName(const std::string& name) const;
    const std::shared_ptr<ExpeditionsArgsData>& GetServiceArgs() const { return _args; }

private:
    ExpeditionsFlow& RequireCurrent() const;
    const ExpeditionsInfoArgsList& RequireGroup(const std::string& groupName) const;
    const ExpeditionsInfoArgsList& RequireGroupOf(const Core::ScriptableId& id) const;

    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<IExpeditionLevels> _levelsLoadService;
    std::shared_ptr<Core::IAppQuitProvider> _appQuitProvider;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<IExpeditionsCutscene> _cutsceneService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<World::WorldObjectsService> _worldObjectsService;
    std::shared_ptr<ExpeditionsArgsData> _args;
    Engine::Transform* _objectsRoot;
    RandomFactory _randomFactory;
    FlowsByName _expeditionsFlows;
    std::vector<FlowPtr> _allFlows;
    Engine::DisposablePtr _appQuitSubscription;
};

} // namespace Tarnvale::Gameplay::Expeditions
