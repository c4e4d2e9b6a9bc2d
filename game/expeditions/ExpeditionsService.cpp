/*
 * Owns one flow per expedition entry of the level and answers questions about them by group name,
 * entry id, pickup or the entry being played. Init builds the flows from the args asset, reads all
 * their configs and only then initialises them; until it has run, lookups find no flow. The flows
 * are kept twice: in lists by group name, and in one flat list that most searches walk in order,
 * the first match winning. Calls about the current expedition go to the first flow that reports
 * being played, and either throw or fall back to a default when there is none. Group data such as
 * icons and unlock ids is read straight from the args asset, without a flow.
 */
#include "game/expeditions/ExpeditionsService.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/core/utils/random/SystemRandom.h"
#include "game/services/analytics/CommonAnalytics.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
using Messages = Services::Analytics::CommonAnalytics::Messages;

// An expedition's quest may carry no pickup list at all, which counts as not having the pickup.
// Names are compared exactly, case included.
bool HasPickup(const ExpeditionConfig& expedition, const std::string& name) {
    if (!expedition.Quest.Pickups)
        return false;
    for (const auto& row : *expedition.Quest.Pickups)
        if (row.Name == name)
            return true;
    return false;
}

// Lets a group leave an unlock object unset: the callers then return a null id.
std::shared_ptr<World::WorldObjectId> IdOf(const std::shared_ptr<World::WorldObjectIdAsset>& asset) {
    return asset ? asset->Id() : nullptr;
}
} // namespace

ExpeditionsService::ExpeditionsService(std::shared_ptr<Core::IConfigsService> configsService,
                                       std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                                       std::shared_ptr<IExpeditionLevels> levelsLoadService,
                                       std::shared_ptr<Core::IAppQuitProvider> appQuitProvider,
                                       std::shared_ptr<Consumables::ConsumablesData> consumablesData,
                                       std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                                       std::shared_ptr<IExpeditionsCutscene> cutsceneService,
                                       std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
                                       std::shared_ptr<World::WorldObjectsService> worldObjectsService,
                                       std::shared_ptr<ExpeditionsArgsData> args, Engine::Transform* objectsRoot)
    : _configsService(std::move(configsService)), _levelPersistenceService(std::move(levelPersistenceService)),
      _levelsLoadService(std::move(levelsLoadService)), _appQuitProvider(std::move(appQuitProvider)),
      _consumablesData(std::move(consumablesData)), _consumablesService(std::move(consumablesService)),
      _cutsceneService(std::move(cutsceneService)), _analyticsService(std::move(analyticsService)),
      _worldObjectsService(std::move(worldObjectsService)),
      _args(std::move(args)), _objectsRoot(objectsRoot),
      _randomFactory([] { return std::make_shared<Utils::Random::SystemRandom>(); }) {
    // The parameter has already been moved from by now, so the check must read the member.
    if (!_args)
        throw Engine::ArgumentNullException("args");
}

// Disposing again after the scope has done so is harmless, since Dispose does nothing once the
// subscription is gone.
ExpeditionsService::~ExpeditionsService() { Dispose(); }

// Can be run again: the old flows are dropped and new ones are built from the args and the saved
// records, while the quit subscription is kept. Pointers to flows, configs or expeditions taken
// before such a call must not be used after it.
void ExpeditionsService::Init() {
    _expeditionsFlows.clear();
    _allFlows.clear();
    ExpeditionsFlowServices services{_configsService, _levelPersistenceService, _levelsLoadService,
                                     _consumablesData, _consumablesService, _cutsceneService,
                                     _worldObjectsService};
    // Groups keep the order in which their names first appear. With groups A (a1), B (b1) and A
    // again (a2), the lists are A: a1, a2 and B: b1, so the flat list is a1, a2, b1 and not the
    // authored a1, b1, a2. Searches that take the first match depend on this order.
    for (const auto& group : _args->ExpeditionsInfoArgsListArray()) {
        auto list = std::find_if(_expeditionsFlows.begin(), _expeditionsFlows.end(),
                                 [&group](const auto& named) { return named.first == group.Name; });
        if (list == _expeditionsFlows.end()) {
            _expeditionsFlows.emplace_back(group.Name, std::vector<FlowPtr>{});
            list = std::prev(_expeditionsFlows.end());
        }
        for (const auto& entry : group.ExpeditionsInfoArgsArray) {
            // The factory is called for every entry, so each flow draws from its own random
            // source, while the collaborators are shared.
            auto flow = std::make_shared<ExpeditionsFlow>(_args, _objectsRoot, entry, services, _randomFactory());
            list->second.push_back(flow);
        }
    }
    // The flat list follows the dictionary: a group name met again adds to the list of its first group.
    for (const auto& [name, flows] : _expeditionsFlows)
        _allFlows.insert(_allFlows.end(), flows.begin(), flows.end());
    // A separate pass on purpose: ReadConfig throws for an entry without a config record, and that
    // has to happen before any Init has changed saved records.
    for (const auto& flow : _allFlows)
        flow->ReadConfig();
    for (const auto& flow : _allFlows)
        flow->Init();
    Engine::Log::Info("#indicator expedition is initialized");
    // The subscription is made once, even if Init runs again. The handler looks up the current
    // flow when the app quits, so it does not hold on to flows that a later Init replaced. It
    // captures this, which is why Dispose must end it before the service goes away.
    if (_appQuitProvider && !_appQuitSubscription)
        _appQuitSubscription = _appQuitProvider->AppQuitAsObservable().Subscribe([this](const Engine::Unit&) {
            // Nothing is saved at quit: the abandoned stream is all that hears of it.
            if (auto* current = CurrentExpedition())
                current->OnAppQuit();
        });
}

void ExpeditionsService::Dispose() {
    if (_appQuitSubscription) {
        _appQuitSubscription->Dispose();
        _appQuitSubscription.reset();
    }
}

// The pointer leads into the service's own lists, so it is good only until the next Init or
// ClearAllExpeditions. An unknown group gives null, not an empty list.
const std::vector<ExpeditionsService::FlowPtr>* ExpeditionsService::GetExpeditionsFlows(const std::string& groupName) const {
    for (const auto& [name, flows] : _expeditionsFlows)
        if (name == groupName)
            return &flows;
    return nullptr;
}

// An entry counts as played only in its own expedition scene, so on the base level this is null.
ExpeditionsFlow* ExpeditionsService::CurrentExpedition() const {
    for (const auto& flow : _allFlows)
        if (flow->IsExpedition())
            return flow.get();
    return nullptr;
}

// For calls that make no sense outside an expedition: they throw, where the softer queries test
// CurrentExpedition and return a default.
ExpeditionsFlow& ExpeditionsService::RequireCurrent() const {
    auto* current = CurrentExpedition();
    if (!current)
        throw Engine::InvalidOperationException("not on an expedition");
    return *current;
}

ExpeditionsFlow* ExpeditionsService::GetExpeditionsFlow(const Core::ScriptableId& id) const {
    for (const auto& flow : _allFlows)
        if (flow->GetId().Equals(id))
            return flow.get();
    return nullptr;
}

// Returns the first entry, in flat order, that has at least one expedition in the Unlocked state;
// entries whose expeditions are all in other states are passed over. The id belongs to the flow
// and lives as long as it.
const Persistence::PersistenceId* ExpeditionsService::GetCurrentExpeditionsId() const {
    for (const auto& flow : _allFlows)
        for (const auto& info : flow->GetExpeditions())
            if (info.State == ExpeditionState::Unlocked)
                return &flow->GetId();
    return nullptr;
}

const ExpeditionsConfig* ExpeditionsService::GetExpeditionsConfig(const Core::ScriptableId& id) const {
    auto* flow = GetExpeditionsFlow(id);
    return flow ? flow->GetExpeditionsConfig() : nullptr;
}

// Hands out the flow's own vector, not a copy, so what a caller changes there is seen by everyone
// who reads that flow.
std::vector<ExpeditionInfo>* ExpeditionsService::GetExpeditions(const Core::ScriptableId& id) const {
    auto* flow = GetExpeditionsFlow(id);
    return flow ? &flow->GetExpeditions() : nullptr;
}

std::vector<Combat::EnemySpawnerFlow*> ExpeditionsService::GetEnemies(const Core::ScriptableId& id) const {
    auto* flow = GetExpeditionsFlow(id);
    return flow ? flow->GetEnemies() : std::vector<Combat::EnemySpawnerFlow*>{};
}

bool ExpeditionsService::HasExpeditionScene(const std::string& sceneName) const {
    return _levelsLoadService && _levelsLoadService->HasLevel(sceneName);
}

// Returns before the scene is loaded: the flow's task is started and not awaited. An unknown id
// throws before the start event is reported, so only known entries are counted.
void ExpeditionsService::LoadExpedition(int index, const Core::ScriptableId& id) {
    auto* flow = GetExpeditionsFlow(id);
    if (!flow)
        throw Engine::ArgumentException("No expedition entry has the id " + id.GetGuid().ToString());
    _analyticsService->ReportEvent(Messages::ExpeditionStart);
    flow->LoadExpedition(index).Forget();
}

// Does nothing when no expedition is being played, unlike CompleteExpedition, which throws. The
// finish event goes out for abandoned expeditions too, and before the flow starts to leave;
// isComplete only reaches the flow.
Engine::Task<> ExpeditionsService::LeaveExpedition(bool isComplete) {
    auto* current = CurrentExpedition();
    if (!current)
        co_return;
    _analyticsService->ReportEvent(Messages::ExpeditionFinish);
    co_await current->LeaveExpedition(isComplete);
}

void ExpeditionsService::CompleteExpedition() { RequireCurrent().CompleteExpedition(); }

// An unknown id is ignored here, while LoadExpedition throws for one.
void ExpeditionsService::RestartExpedition(const Core::ScriptableId& id) {
    if (auto* flow = GetExpeditionsFlow(id))
        flow->RestartExpedition();
}

void ExpeditionsService::OnPlayerDied() { RequireCurrent().OnPlayerDied(); }

void ExpeditionsService::OnPlayerAdWatched() { RequireCurrent().OnPlayerAdWatched(); }

// Every flow clears its records while it still exists; only then are the lists emptied. Afterwards
// no entry is found or current, so calls that need one throw until Init builds the flows again.
void ExpeditionsService::ClearAllExpeditions() {
    for (const auto& flow : _allFlows)
        flow->ClearExpedition();
    _expeditionsFlows.clear();
    _allFlows.clear();
}

// The dereference holds because a flow is current exactly when its expedition info is not null.
ExpeditionInfo& ExpeditionsService::GetExpeditionInfo() const { return *RequireCurrent().GetExpeditionInfo(); }

int ExpeditionsService::GetExpeditionIndex() const { return RequireCurrent().ExpeditionIndex(); }

Persistence::ConsumableAmountByNamePersistentComponent& ExpeditionsService::GetExpeditionCollectedConsumablesPersistence() const {
    return *RequireCurrent().ExpeditionCollectedConsumablesPersistence();
}

// The completion record is set up by the flow's Init, so an entry that has not been initialised
// throws just like an unknown id, instead of passing for zero completed.
int ExpeditionsService::GetCompletedExpeditionsCount(const Core::ScriptableId& id) const {
    auto* flow = GetExpeditionsFlow(id);
    if (!flow || !flow->CompletedExpeditionIndexPersistence())
        throw Engine::ArgumentException("No initialised expedition entry has the id " + id.GetGuid().ToString());
    return flow->CompletedExpeditionIndexPersistence()->Value();
}

// Zero stands for no expedition being played, so callers need no check of their own.
float ExpeditionsService::ExpeditionEnemyIndicatorLimit() const {
    auto* current = CurrentExpedition();
    return current ? current->ExpeditionEnemyIndicatorLimit() : 0.0f;
}

bool ExpeditionsService::ShouldShowRevive() const {
    auto* current = CurrentExpedition();
    return current && current->ShouldShowRevive();
}

std::shared_ptr<IExpeditionLevelData> ExpeditionsService::GetExpeditionLevelData(const ExpeditionInfo& info) const {
    return _levelsLoadService->GetExpeditionLevelData(info.Config.SceneName);
}

// Turns the null of the args lookup into an exception that names the group, so the getters below
// can use the result directly. The reference points into the args asset, which this service keeps
// alive.
const ExpeditionsInfoArgsList& ExpeditionsService::RequireGroup(const std::string& groupName) const {
    const auto* group = _args->GetExpeditionsInfoArgsListByName(groupName);
    if (!group)
        throw Engine::ArgumentException("No expedition group is named '" + groupName + "'.");
    return *group;
}

const ExpeditionsInfoArgsList& ExpeditionsService::RequireGroupOf(const Core::ScriptableId& id) const {
    const auto* group = _args->GetExpeditionsInfoArgsListById(id);
    if (!group)
        throw Engine::ArgumentException("No expedition group holds the entry " + id.GetGuid().ToString());
    return *group;
}

// An unknown group throws, but a known group without a car building gives a null id, so callers
// still have to check the result.
std::shared_ptr<World::WorldObjectId> ExpeditionsService::GetCarBuildingUnlockObjectIdByName(const std::string& groupName) const {
    return IdOf(RequireGroup(groupName).CarBuildingUnlock);
}

std::shared_ptr<World::WorldObjectId> ExpeditionsService::GetCarBuildingUnlockObjectIdById(const Core::ScriptableId& id) const {
    return IdOf(RequireGroupOf(id).CarBuildingUnlock);
}

std::shared_ptr<World::WorldObjectId> ExpeditionsService::GetExpeditionBuildingUnlockObjectId(const std::string& groupName) const {
    return IdOf(RequireGroup(groupName).ExpeditionBuildingUnlock);
}

std::shared_ptr<World::WorldObjectId> ExpeditionsService::GetExpeditionBuildingUnlockObjectIdById(
    const Core::ScriptableId& id) const {
    return IdOf(RequireGroupOf(id).ExpeditionBuildingUnlock);
}

// Passes on null when no group has this car, since a caller may ask about an object that belongs
// to no expedition.
const ExpeditionsInfoArgsList* ExpeditionsService::GetExpeditionInfoArgsListByCarId(const World::WorldObjectId& id) const {
    return _args->GetExpeditionsInfoArgsListByCarId(id);
}

std::string ExpeditionsService::GetExpeditionIcon(const std::string& groupName) const {
    return RequireGroup(groupName).ExpeditionIcon;
}

std::vector<std::shared_ptr<World::WorldObjectId>> ExpeditionsService::RequirementIds(const std::string& groupName) const {
    return RequireGroup(groupName).RequirementIds();
}

const std::string* ExpeditionsService::GetRequirementSprite(const World::WorldObjectId& id, const std::string& groupName) const {
    return RequireGroup(groupName).GetRequirementSprite(id);
}

std::pair<const Localization::DynamicLocalizationBinding*, const std::string*> ExpeditionsService::GetRequirementText(
    const World::WorldObjectId& id, const std::string& groupName) const {
    return RequireGroup(groupName).GetRequirementText(id);
}

// Pickups are listed by name in the configs, so the id is first turned into a name through the
// consumables data. Without that data, or with an id it does not know, the answer is null.
const Persistence::PersistenceId* ExpeditionsService::GetExpeditionByPickupId(const Consumables::ConsumablePersistenceId& id) const {
    const auto* data = _consumablesData ? _consumablesData->GetData(id) : nullptr;
    return data ? GetExpeditionByPickupName(data->Name()) : nullptr;
}

const Persistence::PersistenceId* ExpeditionsService::GetExpeditionByPickupName(const std::string& name) const {
    for (const auto& flow : _allFlows) {
        const auto* config = flow->GetExpeditionsConfig();
        // The config is null until ReadConfig has run, so such an entry is skipped.
        if (!config)
            continue;
        for (const auto& expedition : config->Expeditions)
            if (HasPickup(expedition, name))
                return &flow->GetId();
    }
    return nullptr;
}

// The index counts within the entry that has the pickup, not across entries. If the first entry
// has three expeditions without it and the second entry has it in its second expedition, the
// result is 1, not 4. Pair it with GetExpeditionByPickupName, which walks the flows in the same
// order and so stops at the same entry.
int ExpeditionsService::GetExpeditionIndexByPickupName(const std::string& name) const {
    for (const auto& flow : _allFlows) {
        const auto* config = flow->GetExpeditionsConfig();
        if (!config)
            continue;
        for (size_t i = 0; i < config->Expeditions.size(); ++i)
            if (HasPickup(config->Expeditions[i], name))
                return static_cast<int>(i);
    }
    // Zero is also the index of a first expedition, so only GetExpeditionByPickupName, which
    // returns null here, tells a missing pickup from a match at the start.
    return 0;
}

} // namespace Tarnvale::Gameplay::Expeditions
