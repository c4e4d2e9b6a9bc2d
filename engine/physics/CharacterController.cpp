#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

uint8_t CharacterController::Move(const glm::vec3& displacement) {
    PhysicsScene* scene = GetPhysicsScene();
    if (!IsActiveAndEnabled() || !scene || !Id().IsValid()) {
        Log::Warning("CharacterController.Move called on an inactive controller ('{}').", GetGameObject()->Path());
        return CollisionNone;
    }
    // The object may have been placed by hand since the last move.
    SyncPose();
    Transform* transform = GetTransform();
    const glm::vec3 start = transform->Position();
    // The controller's own collider is left out of the sweeps.
    const CharacterMove result = CharacterMotor::Move(scene->World(), Id(), _shape, start, displacement, IsGrounded());
    _flags = result.flags;
    transform->SetPosition(result.position);
    SyncPose();
    _velocity = (result.position - start) / scene->FixedDeltaTime();
    return _flags;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    _flags = CollisionNone;
    _velocity = glm::vec3(0.0f);
}

} // namespace Engine
