#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/Cancellation.h"
#include "game/expeditions/ExpeditionLevelDataAdditional.h"
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Gameplay::Expeditions {

/// What the expeditions need of the level loader; start-up adapts the loader to it. Main thread.
class IExpeditionLevels {
public:
    virtual ~IExpeditionLevels() = default;
    /// The stored base-level index (an expedition scene leaves it unchanged).
    virtual int GetActiveLevelIndex() const = 0;
    /// The scene name of the level being played (its load included); "" before the first load.
    virtual std::string RunningSceneName() const = 0;
    /// Whether some level data names that scene.
    virtual bool HasLevel(const std::string& sceneName) const = 0;
    /// The expedition level data of that scene; null when the first level naming it is none.
    virtual std::shared_ptr<IExpeditionLevelData> GetExpeditionLevelData(const std::string& sceneName) const = 0;
    /// Saves the shared storage; loads nothing.
    virtual Engine::Task<> LeaveLevelAsync() = 0;
    /// Loads base level `index` through the whole level road.
    virtual Engine::Task<> LoadLevelInOrderAsync(int index) = 0;
    /// Loads the level of that scene on the current base level's storage.
    virtual Engine::Task<> LoadLevelAllAsync(std::string sceneName) = 0;
    /// Makes the shared level records name base level `index`; loads nothing.
    virtual void SetLevelAllPersistence(int index) = 0;
};

/// The going-to-expeditions cutscene, as the cutscenes play it: once per level storage, at
/// once when the level names none.
class IExpeditionsCutscene {
public:
    virtual ~IExpeditionsCutscene() = default;
    virtual Engine::Task<> RunGoingExpeditionsCutscene(Engine::CancellationToken ct) = 0;
};

/// The guided progression's runner as an expedition's clearing sees it: a scene object whose saved
/// object (named by this id) holds the step position.
class IExpeditionTutorialFlow {
public:
    virtual ~IExpeditionTutorialFlow() = default;
    /// The id of the runner's saved object; null when it has none.
    virtual const Persistence::PersistenceId* TutorialPersistenceId() const = 0;
};

} // namespace Tarnvale::Gameplay::Expeditions
