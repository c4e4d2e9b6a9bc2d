/*
 * Turns input into character controller moves, one per fixed update. OnRun resolves the services
 * and starts MoveLoopAsync, which calls FixedStep until _cts is cancelled by OnClear, a new OnRun
 * or the destructor. Each step updates the fall speed, reads the input, chooses direction and
 * animation, moves through UpdateMove and last publishes the moving flag, so its subscribers run
 * after the move.
 */
#include "game/player/PlayerMotion.h"

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/player/input/PlayerInputService.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/world/IKnockback.h"
#include "game/world/ISpeedBooster.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Player {

PlayerMotion::PlayerMotion(const PlayerMotion& other)
    : WorldObjectComponentBase(other), _controller(other._controller), _speed(other._speed),
      _animations(other._animations) {}

// The loop is not awaited and works on this object, so it has to be cancelled before the object
// goes away.
PlayerMotion::~PlayerMotion() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts); }

const Engine::FieldList<PlayerMotion>& PlayerMotion::Fields() {
    using S = PlayerMotion;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerMotion")
                                                   .Field("_controller", &S::_controller)
                                                   .Field("_animations", &S::_animations)
                                                   .Field("_speed", &S::_speed);
    return fields;
}

void PlayerMotion::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    SetControllerEnabled(false);
    // The controller may sit on another object than this component, and then that object is the
    // one to place. The controller ends up enabled whatever its state was before the call.
    Engine::Transform* moved = _controller ? _controller->GetTransform() : GetTransform();
    moved->SetPositionAndRotation(position, rotation);
    SetControllerEnabled(true);
}

void PlayerMotion::SetControllerEnabled(bool enabled) {
    if (_controller)
        _controller->SetEnabled(enabled);
}

glm::vec3 PlayerMotion::CalculateMoveDirection(glm::vec2 inputDirection) const {
    float yaw = 0.0f;
    if (_cameras && _cameras->GameCamera())
        yaw = Engine::Rotation::ToEuler(_cameras->GameCamera()->GetTransform()->Rotation()).y;
    const glm::vec3 turned = Engine::Rotation::Euler(0.0f, yaw, 0.0f) * glm::vec3(inputDirection.x, 0.0f, inputDirection.y);
    // Normalising keeps the stick's strength out of the direction; it enters through the input
    // power instead. At yaw 0 an input of (3, 4) becomes (3, 0, 4), length 5, and returns (0.6, 0,
    // 0.8). The length check also prevents a division by zero for a centred stick.
    const float length = glm::length(turned);
    return length > MinStepLength ? turned / length : glm::vec3(0.0f);
}

float PlayerMotion::GetSpeedMultiplier() const { return _boosterService ? _boosterService->GetSpeedBoost() : 1.0f; }

void PlayerMotion::UpdateMove(float inputPower, const glm::vec3& moveDirection, float deltaTime, bool withSpeedUp) {
    const float multiplier = withSpeedUp ? GetSpeedMultiplier() : 1.0f;
    // With speed 4, power 0.5, booster 1.5 and 0.02 s the walk part is 0.06 units. Gravity is
    // added outside power and booster, so a player without input still falls.
    const glm::vec3 step = moveDirection * (_speed * inputPower * multiplier * deltaTime) +
                           glm::vec3(0.0f, 1.0f, 0.0f) * (_gravitationalVelocityPart * deltaTime);
    if (glm::length(step) > MinStepLength && _controller)
        _controller->Move(step);
}

void PlayerMotion::OnRun() {
    World::WorldObjectFlow* flow = GetFlow();
    if (!flow)
        throw Engine::InvalidOperationException("Player motion '" + GetGameObject()->Path() + "' runs without its flow.");
    // Resolved before the loop starts, because FixedStep uses _playerInput without a null check.
    // The knockback is optional and may stay null.
    _playerInput = flow->Resolve<PlayerInputService>();
    _cameras = flow->Resolve<Interaction::CameraProvider>();
    _boosterService = flow->Resolve<World::ISpeedBooster>();
    flow->TryGet(_knockback);
    // Ends the loop of an earlier run that was not cleared; otherwise two loops would move the
    // player in the same fixed update.
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    MoveLoopAsync(_cts->Token()).Forget();
}

void PlayerMotion::OnClear() {
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts.reset();
    _knockback = nullptr;
}

Engine::Task<> PlayerMotion::MoveLoopAsync(Engine::CancellationToken ct) {
    try {
        if (_controller)
            _controller->Move(Engine::Rotation::Forward * StartNudge);
        while (true) {
            // Waiting comes before stepping, so the first step falls in a later fixed update and
            // not inside OnRun. Cancellation is thrown from here and ends the loop quietly in the
            // catch below.
            co_await Engine::Yield(Engine::PlayerLoopTiming::FixedUpdate, ct);
            Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
            FixedStep(loop ? loop->FixedDeltaTime() : Engine::PlayerLoop::kDefaultFixedDeltaTime);
        }
    } catch (const Engine::OperationCanceledException&) {
    }
}

void PlayerMotion::FixedStep(float dt) {
    // In the air the fall speed grows by 0.1962 units per second for each 0.02 s step, reaching
    // -0.981 after five. Resetting it on the ground keeps it from building up while the player
    // walks.
    if (_controller && _controller->IsGrounded())
        _gravitationalVelocityPart = 0.0f;
    else
        _gravitationalVelocityPart += dt * Gravity;
    const bool knockedBack = _knockback && _knockback->IsRunning();
    // A running knockback zeroes the power, so the step takes the no-input branch: no walk
    // animation, no turn, and the moving flag goes false.
    const float power = knockedBack ? 0.0f : _playerInput->GetPower();
    const glm::vec2 direction = _playerInput->GetDirection();
    if (power > 0.0f) {
        if (knockedBack) {
            _moveDirection = glm::vec3(0.0f);
        } else {
            _moveDirection = CalculateMoveDirection(direction);
            if (_isFinght) {
                if (_animations)
                    _animations->PlayGunWalk(_gunDirection.z, _gunDirection.x);
            } else {
                Engine::Transform* body = _controller ? _controller->GetTransform() : GetTransform();
                // A zero direction has no facing to look along, so the body keeps its last
                // rotation.
                if (glm::length(_moveDirection) > 0.0f)
                    body->SetRotation(Engine::Rotation::LookRotation(_moveDirection, glm::vec3(0.0f, 1.0f, 0.0f)));
                if (_animations)
                    _animations->PlayWalk();
            }
        }
    } else {
        _moveDirection = glm::vec3(0.0f);
    }
    UpdateMove(power, _moveDirection, dt, true);
    // This step only starts walk animations; the return to idle is played by
    // PlayerFlow::OnWalkChanged when this flag turns false.
    _isMoving.SetValue(power > 0.0f);
}

} // namespace Tarnvale::Gameplay::Player
