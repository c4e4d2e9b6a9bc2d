/*
 * Holds the shared steps of an overlap query, which run in a fixed order: Begin clears the list
 * and sets the origin, an overlap call fills the collider buffer and returns its count, the caller
 * adds matching components, and SortByDistance may order them.
 */
#include "game/interaction/hits/OverlapCastProvider.h"

#include <algorithm>
#include <span>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {

OverlapCastProvider::OverlapCastProvider(Engine::PhysicsScene& physics) : _physics(physics) {
    // A query adds at most one entry per buffered collider, so the list never has to grow.
    _results.reserve(MaxColliders);
}

void OverlapCastProvider::Begin(const glm::vec3& origin) {
    _origin = origin;
    _results.clear();
}

int OverlapCastProvider::OverlapSphere(const glm::vec3& center, float radius, int layer) {
    return _physics.OverlapSphere(center, radius, Engine::PhysicsLayers::Mask(layer), std::span(_colliders),
                                  Engine::QueryTriggerInteraction::Collide);
}

int OverlapCastProvider::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                    int layer) {
    return _physics.OverlapBox(center, halfExtents, rotation, Engine::PhysicsLayers::Mask(layer), std::span(_colliders),
                               Engine::QueryTriggerInteraction::Collide);
}

void OverlapCastProvider::SortByDistance() {
    const glm::vec3 origin = _origin;
    std::sort(_results.begin(), _results.end(), [origin](Engine::Component* a, Engine::Component* b) {
        // Measured to the component's transform position, not to the nearest surface of its
        // collider.
        return glm::distance(origin, a->GetTransform()->Position()) < glm::distance(origin, b->GetTransform()->Position());
    });
}

} // namespace Tarnvale::Gameplay::Interaction
