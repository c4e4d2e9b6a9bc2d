#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"

namespace Engine {
class Application;
class Keyboard;
} // namespace Engine
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Project::Cheats {

/// The speed key of debug builds: while left Shift is held the player walks at SpeedKeySpeed,
/// and its release gives back the speed it had before the press. It writes the speed only on a
/// press or a release, so the player's own speed upgrades stand.
class PlayerCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    static constexpr float SpeedKeySpeed = 20.0f;
    static constexpr const char* SpeedKey = "Left Shift";

    using Inject = Engine::Inject<World::WorldObjectsService, Engine::Application, Engine::Optional<Engine::Keyboard>>;
    PlayerCheat(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Engine::Application> application,
                std::shared_ptr<Engine::Keyboard> keyboard);

    /// Starts the key loop (debug builds with a keyboard only).
    void Initialize() override;
    void Dispose() override;

private:
    Engine::Task<> SpeedKeyLoopAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Engine::Application> _application;
    std::shared_ptr<Engine::Keyboard> _keyboard;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
};

} // namespace Tarnvale::Project::Cheats
