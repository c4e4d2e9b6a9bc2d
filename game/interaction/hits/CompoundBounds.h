#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace Engine {
class Collider;
}

namespace Tarnvale::Gameplay::Interaction {

/// An area on the ground made of the colliders on its object and below it (the minimap's
/// ground): point questions on the horizontal plane, each collider asked at its own height. The
/// colliders are gathered on first use (the active ones) and kept; later changes are not seen.
class CompoundBounds : public Engine::Component {
public:
    CompoundBounds() = default;
    CompoundBounds(const CompoundBounds& other) : Component(other) {}

    /// True when a collider's world box holds (x, its height, z).
    bool CheckBounds(float x, float z);
    /// The nearest point, as (x, z), of the colliders' world boxes to (x, z); the earlier collider
    /// wins a tie. With no colliders, the largest float on both axes.
    glm::vec2 ClosestPointOnBounds(float x, float z);

private:
    void CollectBounds();

    std::vector<Engine::Collider*> _bounds;
    bool _collected = false;
    glm::vec3 _point{0.0f};
};

} // namespace Tarnvale::Gameplay::Interaction
