#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class CharacterController;
}
namespace Tarnvale::World {
class IKnockback;
class ISpeedBooster;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Interaction {
class CameraProvider;
}

namespace Tarnvale::Gameplay::Player {

class PlayerAnimations;
class PlayerInputService;

/// Moves the player on every fixed step from its run to its clear: the joystick's direction turned
/// by the game camera's yaw, at the walk speed × power × the speed booster, plus gravity, through
/// the capsule character controller. Out of fight mode the body turns to the walk and the walk
/// plays; in fight mode the gun-walk plays and the weapon carrier turns the body. A running
/// knockback or a blocked input gives no joystick motion. The fixed-step loop allocates nothing.
class PlayerMotion : public World::WorldObjectComponentBase {
public:
    static constexpr float Gravity = -9.81f;
    static constexpr float MinStepLength = 1e-5f;
    /// The first move of a run: a nudge forward, so the controller knows its ground at once.
    static constexpr float StartNudge = 0.02f;

    PlayerMotion() = default;
    /// The authored controller, animations and speed; nothing of a run.
    PlayerMotion(const PlayerMotion& other);
    ~PlayerMotion() override;

    /// Whether the last fixed step moved the player by joystick; notifies on change only.
    const Engine::IReadOnlyReactiveProperty<bool>& IsMoving() const { return _isMoving; }
    void SetSpeed(float speed) { _speed = speed; }
    float GetSpeed() const { return _speed; }
    /// Fight mode, owned by the weapon carrier while it aims.
    void SetFight(bool fight) { _isFinght = fight; }
    bool IsFight() const { return _isFinght; }
    /// The aim, owned by the weapon carrier: the gun-walk's blend.
    void SetTargetDirrection(const glm::vec3& directionNormalized) { _gunDirection = directionNormalized; }
    /// Places the controller's object at once (the controller off while it moves).
    void Teleport(const glm::vec3& position, const glm::quat& rotation);
    void SetControllerEnabled(bool enabled);
    glm::vec3 GetMoveDirection() const { return _moveDirection; }
    /// The world direction of a joystick direction: (x, 0, y) turned by the game camera's yaw,
    /// normalised (zero under 1e-5). Without a camera the yaw is 0.
    glm::vec3 CalculateMoveDirection(glm::vec2 inputDirection) const;
    /// One step: direction × speed × power × (the booster with `withSpeedUp`) × dt plus gravity × dt;
    /// a step under 1e-5 units does not move the controller. Also the knockback's and the
    /// scripted walks' mover.
    void UpdateMove(float inputPower, const glm::vec3& moveDirection, float deltaTime, bool withSpeedUp);
    /// The speed booster's multiplier; 1 without a booster.
    float GetSpeedMultiplier() const;
    /// The vertical speed from gravity (units per second, negative downwards).
    float GravitationalVelocity() const { return _gravitationalVelocityPart; }
    Engine::CharacterController* Controller() const { return _controller; }
    PlayerAnimations* Animations() const { return _animations; }

    /// Authoring, for objects built by code.
    void SetController(Engine::CharacterController* controller) { _controller = controller; }
    void SetAnimations(PlayerAnimations* animations) { _animations = animations; }

    static const Engine::FieldList<PlayerMotion>& Fields();

protected:
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> MoveLoopAsync(Engine::CancellationToken ct);
    void FixedStep(float dt);

    Engine::CharacterController* _controller = nullptr;
    float _gravitationalVelocityPart = 0.0f;
    Engine::ReactiveProperty<bool> _isMoving{false};
    glm::vec3 _moveDirection{0.0f};
    float _speed = 0.0f;
    bool _isFinght = false;
    std::shared_ptr<PlayerInputService> _playerInput;
    std::shared_ptr<Interaction::CameraProvider> _cameras;
    PlayerAnimations* _animations = nullptr;
    glm::vec3 _gunDirection{0.0f};
    World::IKnockback* _knockback = nullptr;
    std::shared_ptr<World::ISpeedBooster> _boosterService;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
};

} // namespace Tarnvale::Gameplay::Player
