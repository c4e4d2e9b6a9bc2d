#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {
class IDisposable;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingHandle;
class ICameraTargetingService;
} // namespace Tarnvale::Gameplay::Interaction
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}

namespace Tarnvale::Gameplay::Expeditions {

/// A camera cut-in of the expeditions: the player's input blocked and the camera on one target.
/// Both are held from the start and released on the normal end, on cancellation and on failure (a
/// camera request left open would hold up every later one). Either service may be missing.
class ExpeditionCutIn {
public:
    ExpeditionCutIn(Player::PlayerInputService* input, Interaction::ICameraTargetingService* cameras, Engine::Transform* target);
    ~ExpeditionCutIn();
    ExpeditionCutIn(const ExpeditionCutIn&) = delete;
    ExpeditionCutIn& operator=(const ExpeditionCutIn&) = delete;

    /// Ends when the camera has focused on the target (at once without a camera service).
    Engine::Task<> WaitForFocusAsync(Engine::CancellationToken ct);
    void Release();

    /// Blocks the input, focuses the camera on `target`, holds it `seconds` of game time, releases both.
    static Engine::Task<> FocusAsync(Player::PlayerInputService* input, Interaction::ICameraTargetingService* cameras,
                                     Engine::Transform* target, float seconds, Engine::CancellationToken ct);

private:
    std::shared_ptr<Engine::IDisposable> _block;
    std::shared_ptr<Interaction::ICameraTargetingHandle> _handle;
};

} // namespace Tarnvale::Gameplay::Expeditions
