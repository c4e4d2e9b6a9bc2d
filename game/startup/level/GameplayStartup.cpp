/*
 * Starts a level in two steps. InitAsync creates the level object from its template, takes the
 * level's startup from that object's own container and initialises it; RunAsync then starts the
 * game-start tracker and runs the same startup. The two share _levelStartup, so InitAsync has to
 * come first.
 */
#include "game/startup/level/GameplayStartup.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/startup/levels/LevelReloader.h"
#include "game/startup/project/TarnSceneObjectContext.h"

namespace Tarnvale::Startup {

GameplayStartup::GameplayStartup(std::shared_ptr<Services::Analytics::GameStartTracker> gameStartTracker,
                                 Engine::DiContainer* diContainer, TarnSceneObjectContext* levelTemplate)
    : _gameStartTracker(std::move(gameStartTracker)), _diContainer(diContainer), _levelTemplate(levelTemplate) {
    if (!_diContainer)
        throw Engine::ArgumentNullException("diContainer");
    if (!_levelTemplate)
        throw Engine::ArgumentNullException("levelTemplate");
}

Engine::Task<> GameplayStartup::InitAsync(Engine::CancellationToken ct) {
    // The new object's context must already have its container when this call returns, since the
    // check below reads it at once.
    _levelObject = _diContainer->InstantiateGameObject(*_levelTemplate->GetGameObject());
    auto* context = _levelObject->GetComponent<TarnSceneObjectContext>();
    if (!context || !context->Container())
        throw Engine::InvalidOperationException("The level object '" + _levelObject->Name() +
                                                "' has no installed TarnSceneObjectContext.");
    _levelStartup = context->Container()->Resolve<ILevelStartup>();
    // A language change restarts the expedition of this level, so the reloader learns of it.
    if (auto reloader = context->Container()->TryResolve<LevelReloader>())
        reloader->LevelInit(context->Container()->TryResolve<Gameplay::Expeditions::ExpeditionsService>());
    // Awaited last, so the reloader is informed before the level initialises. _levelStartup is set
    // by now, so the guard in RunAsync tells that InitAsync reached this point, not that it
    // finished.
    co_await _levelStartup->InitAsync(ct);
}

Engine::Task<> GameplayStartup::RunAsync(Engine::CancellationToken ct) {
    if (!_levelStartup)
        throw Engine::InvalidOperationException("GameplayStartup.RunAsync before InitAsync.");
    _gameStartTracker->Run();
    co_await _levelStartup->RunAsync(ct);
}

} // namespace Tarnvale::Startup
