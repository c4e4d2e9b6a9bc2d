#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/startup/levels/LevelData.h"
#include "game/startup/levels/LevelIndexPersistentComponent.h"
#include "game/startup/levels/LevelNamePersistentComponent.h"
#include "game/startup/levels/LevelsServiceArgs.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/ILevelRun.h"

namespace Engine {
class SceneManager;
}

namespace Tarnvale::Startup {

class LoadingScreen;

/// The sequence of levels and every switch between level scenes. Keeps two values in the shared
/// storage: the current base-level index and the scene name to load instead (empty: the base
/// level). A load shows the loading screen, saves the level storage, replaces the scene, re-reads
/// the level storage under the stored base-level index, then initialises and runs the level
/// under a new level token (the old one is cancelled, so every loop of the old level ends before
/// its scene is destroyed).
///
/// Loads never overlap: a load asked for while one runs waits until it has ended, then starts.
/// One per run (run-wide scope); main thread only.
class LevelsLoadService : public Engine::IDisposable, public World::ILevelRun {
public:
    using Interfaces = Engine::Interfaces<World::ILevelRun>;
    using Inject = Engine::Inject<Persistence::SharedPersistenceService, Persistence::LevelPersistenceService,
                                  Services::Analytics::IAnalyticsService, Engine::SceneManager>;
    LevelsLoadService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                      std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                      std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
                      std::shared_ptr<Engine::SceneManager> scenes, Levels::LevelsServiceArgs args);
    ~LevelsLoadService() override;

    /// Once, before the first load (the shared storage must be read): keeps the screen, gets or
    /// makes the two saved values and maps the base-level ids to levels (an unknown id gives null).
    void Init(LoadingScreen* loadingScreen);
    void Run() {}

    /// Loads the stored level: the stored scene name, else the stored base level. A stored value
    /// that names no level any more loads the first base level, with an error in the log.
    Engine::Task<> LoadLevelAsync();
    /// Stores `index` as base-level index and an empty scene name, then loads that base level.
    /// ArgumentOutOfRangeException (nothing stored) for an index outside the base levels.
    Engine::Task<> LoadLevelInOrderAsync(int index);
    /// Stores the scene name of the level named `name` and loads it; the base-level index stays.
    /// KeyNotFoundException (nothing stored) when no level has that scene name.
    Engine::Task<> LoadLevelAllAsync(std::string name);
    /// The load itself; every load ends here. Fails with InvalidOperationException "Level load is
    /// blocked" while blocked (nothing happens then), with the scene load's error, or with what
    /// the level's start-up throws; "load_level" is reported only on success.
    Engine::Task<> LoadLevelAsync(std::shared_ptr<Levels::LevelData> data);
    /// Stores `index` and the scene name of base level `index`; loads nothing.
    void SetLevelAllPersistence(int index);
    /// Saves the shared storage; loads nothing.
    Engine::Task<> LeaveLevelAsync();

    const std::vector<std::shared_ptr<Levels::LevelData>>& GetLevelsInOrder() const { return _levelsInOrder; }
    /// The first of all levels with that id / scene name (ordinal), or null.
    std::shared_ptr<Levels::LevelData> GetLevelData(const World::WorldObjectId& id) const;
    std::shared_ptr<Levels::LevelData> GetLevelData(std::string_view sceneName) const;
    /// The position among the base levels, -1 when it is none.
    int GetLevelIndex(const World::WorldObjectId& id) const;
    bool IsLevelActive(const World::WorldObjectId& id) const { return GetLevelIndex(id) == GetActiveLevelIndex(); }
    /// The stored base-level index (0 before Init).
    int GetActiveLevelIndex() const;
    /// The base level at the stored index, or null when the index names none.
    std::shared_ptr<Levels::LevelData> GetActiveLevelData() const;
    /// The level of the load under way or last loaded (null before the first load): the level
    /// being played, which an expedition scene is too.
    const std::shared_ptr<Levels::LevelData>& GetRunningLevelData() const { return _runningLevelData; }
    /// The stored scene name ("" for the base level).
    std::string GetStoredSceneName() const;

    void SetLevelLoadBlocked(bool blocked) { _isLevelLoadBlocked = blocked; }
    bool IsLevelLoadBlocked() const { return _isLevelLoadBlocked; }
    /// True from the start of a load to its end (or failure).
    bool IsLoading() const { return *_loading; }
    /// The token the current level runs under.
    Engine::CancellationToken LevelToken() const override;

    /// Cancels and drops the current level's source.
    void Dispose() override;

private:
    void ThrowIfBlocked() const;
    void ThrowIfNotInitialized() const;
    Engine::Task<> WaitForRunningLoadAsync();
    Engine::Task<> LoadLevelPersistenceAsync();
    void StoreLevel(int index, std::string sceneName);

    Levels::LevelsServiceArgs _args;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Engine::SceneManager> _scenes;
    LoadingScreen* _screen = nullptr;
    std::shared_ptr<Levels::LevelData> _runningLevelData;
    std::vector<std::shared_ptr<Levels::LevelData>> _levelsInOrder;
    std::shared_ptr<Persistence::LevelIndexPersistentComponent> _levelInOrderPersistence;
    std::shared_ptr<Persistence::LevelNamePersistentComponent> _levelAllPersistence;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    /// Cancelled by Dispose: ends the waits of a load still running at the end of the run.
    std::unique_ptr<Engine::CancellationTokenSource> _disposeCts;
    bool _isLevelLoadBlocked = false;
    std::shared_ptr<bool> _loading = std::make_shared<bool>(false);
};

} // namespace Tarnvale::Startup
