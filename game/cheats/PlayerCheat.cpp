/*
 * Runs a per-frame loop that raises the player's speed while a key is held. Initialize starts it
 * and Dispose cancels its token, which is the loop's only way out. It first waits for a player
 * with a motion to exist, then acts on changes of the key.
 */
#include "game/cheats/PlayerCheat.h"

#include "engine/async/Awaiters.h"
#include "engine/platform/Application.h"
#include "engine/platform/Keyboard.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Project::Cheats {

PlayerCheat::PlayerCheat(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Engine::Application> application,
                         std::shared_ptr<Engine::Keyboard> keyboard)
    : _world(std::move(world)), _application(std::move(application)), _keyboard(std::move(keyboard)),
      _cts(std::make_unique<Engine::CancellationTokenSource>()) {}

void PlayerCheat::Initialize() {
    if (_application->IsDebugBuild() && _keyboard)
        SpeedKeyLoopAsync(_cts->Token()).Forget();
}

void PlayerCheat::Dispose() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts); }

Engine::Task<> PlayerCheat::SpeedKeyLoopAsync(Engine::CancellationToken ct) {
    // Finds the player anew at each call, so no pointer is kept across frames.
    auto motion = [this]() -> Gameplay::Player::PlayerMotion* {
        auto* player = _world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        return player ? player->Motion() : nullptr;
    };
    auto found = [&motion] { return motion() != nullptr; };
    co_await Engine::WaitUntil(found, ct);
    bool fast = false;
    float before = 0.0f;
    while (true) {
        co_await Engine::Yield(ct);
        const bool held = _keyboard->IsHeld(SpeedKey);
        // fast is the state last applied, so the two differ only when a press or release is still
        // to be handled.
        if (held == fast)
            continue;
        // Looked up on a change only: the per-frame test is the key's alone.
        Gameplay::Player::PlayerMotion* current = motion();
        // fast stays unchanged here, so the change is tried again next frame until a player is
        // found.
        if (!current)
            continue;
        // Saved before the overwrite: at speed 5, the press stores 5 and sets 20, and the release
        // writes 5 back.
        if (held)
            before = current->GetSpeed();
        current->SetSpeed(held ? SpeedKeySpeed : before);
        fast = held;
    }
}

} // namespace Tarnvale::Project::Cheats
