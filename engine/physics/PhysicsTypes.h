#pragma once

#include <compare>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class Collider;

/// A collider of a PhysicsWorld. Slots are reused; the generation tells a stale id from a live one.
struct ColliderId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    bool IsValid() const { return index != UINT32_MAX; }
    auto operator<=>(const ColliderId&) const = default;
};

enum class ColliderShape { Box, Sphere, Capsule };

/// The shape of a collider in the local space of its object (before the object's scale).
struct ShapeDesc {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 center{0.0f};
    /// Box: full size on each axis.
    glm::vec3 size{1.0f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: full height including both caps.
    float height = 2.0f;
    /// Capsule axis: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

    static ShapeDesc Box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f)) {
        ShapeDesc d;
        d.kind = ColliderShape::Box;
        d.size = size;
        d.center = center;
        return d;
    }
    static ShapeDesc Sphere(float radius, const glm::vec3& center = glm::vec3(0.0f)) {
        ShapeDesc d;
        d.kind = ColliderShape::Sphere;
        d.radius = radius;
        d.center = center;
        return d;
    }
    static ShapeDesc Capsule(float radius, float height, const glm::vec3& center = glm::vec3(0.0f), int direction = 1) {
        ShapeDesc d;
        d.kind = ColliderShape::Capsule;
        d.radius = radius;
        d.height = height;
        d.center = center;
        d.direction = direction;
        return d;
    }
};

/// Where a collider's object stands in the world.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    bool operator==(const Pose&) const = default;
};

/// Everything that describes a new collider.
struct ColliderDesc {
    ShapeDesc shape;
    Pose pose;
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    /// The scene component behind the collider, if any; handed back in hits and trigger events.
    Collider* owner = nullptr;
};

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// One hit of a ray cast.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId colliderId;
    /// The component behind the collider; null for colliders added without one.
    Collider* collider = nullptr;
};

/// One hit of a shape sweep.
struct SweepHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId colliderId;
};

/// All layers.
inline constexpr uint32_t AllLayers = 0xFFFFFFFFu;

} // namespace Engine
