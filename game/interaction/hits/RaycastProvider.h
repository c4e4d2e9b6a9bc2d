#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Ray.h"

namespace Engine {
class PhysicsScene;
}

namespace Tarnvale::Gameplay::Interaction {

/// A ray of fixed length on fixed layers whose hits come back sorted by distance; weapons test
/// line of sight with it (100 long, the "Walls" layer). At most 64 hits are kept; the result list
/// is the provider's own, refilled by the next query. Main thread only.
class RaycastProvider {
public:
    static constexpr int MaxHits = 64;

    RaycastProvider(Engine::PhysicsScene& physics, float maxDistance, uint32_t layerMask);

    /// The hits from `position` along `direction`, nearest first (equal distances in no set order).
    /// Triggers count as the physics' global setting says.
    const std::vector<Engine::RaycastHit>& CalcHits(const glm::vec3& position, const glm::vec3& direction);
    const std::vector<Engine::RaycastHit>& CalcHits(const Engine::Ray& ray) { return CalcHits(ray.origin, ray.direction); }

    /// The last ray: from `Position()` along `Direction()` × `MaxDistance()` (drawn in the editor).
    const glm::vec3& Position() const { return _position; }
    const glm::vec3& Direction() const { return _direction; }
    float MaxDistance() const { return _maxDistance; }

private:
    Engine::PhysicsScene& _physics;
    float _maxDistance;
    uint32_t _layerMask;
    glm::vec3 _position{0.0f};
    glm::vec3 _direction{0.0f};
    std::array<Engine::RaycastHit, MaxHits> _hits{};
    std::vector<Engine::RaycastHit> _results;
};

} // namespace Tarnvale::Gameplay::Interaction
