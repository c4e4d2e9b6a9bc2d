#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "game/startup/level/ILevelStartup.h"
#include "game/services/analytics/app/AppStateTrackers.h"

namespace Engine {
class DiContainer;
class GameObject;
} // namespace Engine

namespace Tarnvale::Startup {

class TarnSceneObjectContext;

/// The level scene's entry, bound in its scene scope: makes the level's root object (and with it
/// the level object scope) and starts the level through its ILevelStartup. Called once per load
/// by the level loader: InitAsync, then RunAsync.
class GameplayStartup {
public:
    using Inject = Engine::Inject<Services::Analytics::GameStartTracker>;
    /// `diContainer`: the scene's container; `levelTemplate`: the context on the level template's
    /// root. Both must outlive this object (they belong to the scene and the template store).
    GameplayStartup(std::shared_ptr<Services::Analytics::GameStartTracker> gameStartTracker, Engine::DiContainer* diContainer,
                    TarnSceneObjectContext* levelTemplate);

    /// Instantiates the level template through the scene container, resolves the level's
    /// ILevelStartup from the new object scope and awaits its InitAsync.
    Engine::Task<> InitAsync(Engine::CancellationToken ct);
    /// Reports "game_start", then awaits the level's RunAsync. InvalidOperationException before InitAsync.
    Engine::Task<> RunAsync(Engine::CancellationToken ct);

    /// The level's root object made by InitAsync; null before.
    Engine::GameObject* LevelObject() const { return _levelObject; }

private:
    std::shared_ptr<Services::Analytics::GameStartTracker> _gameStartTracker;
    Engine::DiContainer* _diContainer;
    TarnSceneObjectContext* _levelTemplate;
    Engine::GameObject* _levelObject = nullptr;
    std::shared_ptr<ILevelStartup> _levelStartup;
};

} // namespace Tarnvale::Startup
