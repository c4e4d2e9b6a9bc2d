#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/app/AppStateProviders.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/WorldObjectsService.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/game/LevelSaves.h"
#include "tests/game/RecordConfigs.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {

using FakeConfigs = Tarnvale::Testing::RecordConfigs;

/// The level loader: records what it is asked ("leave", "in order 0", "all Mines", "set all 0")
/// and completes at once.
class FakeLevels : public IExpeditionLevels {
public:
    std::string running = "Level_1";
    std::set<std::string> scenes{"Level_1", "Mines", "City"};
    int active = 0;
    std::vector<std::string> calls;

    int GetActiveLevelIndex() const override { return active; }
    std::string RunningSceneName() const override { return running; }
    bool HasLevel(const std::string& sceneName) const override { return scenes.count(sceneName) > 0; }
    std::shared_ptr<IExpeditionLevelData> GetExpeditionLevelData(const std::string&) const override { return nullptr; }
    Engine::Task<> LeaveLevelAsync() override { return Record("leave"); }
    Engine::Task<> LoadLevelInOrderAsync(int index) override { return Record("in order " + std::to_string(index)); }
    Engine::Task<> LoadLevelAllAsync(std::string sceneName) override { return Record("all " + sceneName); }
    void SetLevelAllPersistence(int index) override { calls.push_back("set all " + std::to_string(index)); }

private:
    Engine::Task<> Record(std::string call) {
        calls.push_back(std::move(call));
        co_return;
    }
};

class CountingCutscene : public IExpeditionsCutscene {
public:
    int played = 0;
    Engine::Task<> RunGoingExpeditionsCutscene(Engine::CancellationToken) override {
        ++played;
        co_return;
    }
};

class RecordingAnalytics : public Services::Analytics::IAnalyticsService {
public:
    std::vector<std::string> events;
    void ReportEvent(const std::string& key, const Services::Analytics::AnalyticsMessage*) override { events.push_back(key); }
    void SendEventsBuffer() override {}
};

class FakeAppQuit : public Core::IAppQuitProvider {
public:
    Engine::Subject<Engine::Unit> preQuit;
    Engine::Subject<Engine::Unit> quit;
    Engine::Observable<Engine::Unit> AppPreQuitAsObservable() const override { return preQuit.AsObservable(); }
    Engine::Observable<Engine::Unit> AppQuitAsObservable() const override { return quit.AsObservable(); }
};

/// A scene object standing in for the guided progression's runner.
class TutorialStandIn : public Engine::Component, public IExpeditionTutorialFlow {
public:
    Persistence::PersistenceId id;
    const Persistence::PersistenceId* TutorialPersistenceId() const override { return &id; }
};

/// One group entry as a test authors it; a group name ending in "!" starts a second group of that
/// name.
struct EntryRow {
    std::string group;
    std::string configId;
    std::string guid;
};

/// Expeditions over real level and shared storages in a temporary folder (not saved), a ledger
/// with Metal, Fuel and Compass, in-memory configs and recording fakes for the loader, cutscene,
/// analytics and app quit. The objects root holds a guided-progression stand-in.
class ExpeditionsFixture : public ::testing::Test, protected Tarnvale::Testing::LevelSaves {
protected:
    ExpeditionsFixture();
    ~ExpeditionsFixture() override;

    /// A config record of `count` expeditions in `scene`; expedition i finds "Find<i>".
    static nlohmann::json Config(int count, const std::string& scene = "Mines");
    /// Builds args of these entries and a fresh service over them, then runs Init.
    ExpeditionsService& Start(std::vector<EntryRow> entries);
    /// The entry's saved object; null when none.
    std::shared_ptr<Persistence::PersistentObject> Saved(const std::string& guid) const;
    Persistence::PersistenceId Id(const std::string& guid) const;
    /// Writes the entry's saved expedition index, as an entering run would.
    void SaveIndex(const std::string& guid, int index, bool newRun = false);

    static constexpr const char* kMines = "4b1f0000000000000000000000000001";
    static constexpr const char* kCity = "4b1f0000000000000000000000000002";
    static constexpr const char* kTutorial = "4b1f0000000000000000000000000099";

    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::GameObject* root = scene->CreateGameObject("World");
    std::shared_ptr<FakeConfigs> configs = std::make_shared<FakeConfigs>();
    std::shared_ptr<FakeLevels> levels = std::make_shared<FakeLevels>();
    std::shared_ptr<CountingCutscene> cutscene = std::make_shared<CountingCutscene>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeAppQuit> appQuit = std::make_shared<FakeAppQuit>();
    std::shared_ptr<Consumables::ConsumablesData> catalogue;
    /// The flows' random sources when set (a seeded run); the service's own otherwise.
    ExpeditionsService::RandomFactory randomFactory;
    /// Null unless a test gives the service a registry.
    std::shared_ptr<World::WorldObjectsService> world;
    std::shared_ptr<ExpeditionsService> service;
};

} // namespace Tarnvale::Gameplay::Expeditions::Testing
