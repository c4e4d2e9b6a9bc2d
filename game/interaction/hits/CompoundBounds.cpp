/*
 * Answers point questions on the ground plane by asking every gathered collider in turn. Both
 * queries gather the colliders first, then lift (x, z) to the height of each collider's transform.
 */
#include "game/interaction/hits/CompoundBounds.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {

void CompoundBounds::CollectBounds() {
    if (_collected)
        return;
    // A flag, not a test for an empty list, so an object without colliders is searched only once.
    _collected = true;
    GetGameObject()->GetComponentsInChildren(_bounds, false);
}

bool CompoundBounds::CheckBounds(float x, float z) {
    CollectBounds();
    for (Engine::Collider* collider : _bounds) {
        _point = {x, collider->GetTransform()->Position().y, z};
        if (collider->GetBounds().Contains(_point))
            return true;
    }
    return false;
}

glm::vec2 CompoundBounds::ClosestPointOnBounds(float x, float z) {
    CollectBounds();
    constexpr float M = std::numeric_limits<float>::max();
    // The squared distance from this start overflows to infinity, so the first collider at a
    // finite distance replaces it.
    glm::vec3 best{M, M, M};
    for (Engine::Collider* collider : _bounds) {
        _point = {x, collider->GetTransform()->Position().y, z};
        const glm::vec3 closest = collider->ClosestPointOnBounds(_point);
        // The current best is measured against this collider's height, so a height gap counts.
        if (glm::distance(closest, _point) < glm::distance(best, _point))
            best = closest;
    }
    return {best.x, best.z};
}

} // namespace Tarnvale::Gameplay::Interaction
