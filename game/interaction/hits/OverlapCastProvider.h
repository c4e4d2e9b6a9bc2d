#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/interaction/hits/CastHits.h"

namespace Engine {
class PhysicsScene;
}

namespace Tarnvale::Gameplay::Interaction {

/// What the sphere, radial and line providers share: a fixed buffer of 24 colliders, a result
/// list reused by every query, and the reference point of the last query. A query examines at
/// most the 24 colliders the physics reports; a component whose object has several colliders in
/// range is listed once per collider. Main thread only; one provider serves one query at a time.
class OverlapCastProvider {
public:
    static constexpr int MaxColliders = 24;

protected:
    explicit OverlapCastProvider(Engine::PhysicsScene& physics);

    /// Starts a query from `origin`: forgets the last results.
    void Begin(const glm::vec3& origin);
    /// The colliders of the sphere on the single layer `layer`, triggers included.
    int OverlapSphere(const glm::vec3& center, float radius, int layer);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, int layer);
    /// The T on the collider's own object, or null.
    template <typename T>
    static T* ComponentOf(Engine::Collider* collider) {
        return collider->GetGameObject()->GetComponent<T>();
    }
    /// Orders the results by distance from the query's origin (equal distances in no set order).
    void SortByDistance();
    template <typename T>
    CastHits<T> Results() const {
        return CastHits<T>(_results);
    }

    Engine::PhysicsScene& _physics;
    std::array<Engine::Collider*, MaxColliders> _colliders{};
    std::vector<Engine::Component*> _results;
    glm::vec3 _origin{0.0f};
};

} // namespace Tarnvale::Gameplay::Interaction
