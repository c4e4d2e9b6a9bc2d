#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class PhysicsWorld;

/// Where a character's last move touched something.
enum CollisionFlags : uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

/// The upright capsule of a character and how it climbs.
struct CharacterShape {
    /// The authored fields (PhysicsRegistration.cpp).
    static const FieldList<CharacterShape>& Fields();
    /// Capsule centre relative to the character's position.
    glm::vec3 center{0.0f, 1.0f, 0.0f};
    float radius = 0.5f;
    /// Full height including both caps.
    float height = 2.0f;
    /// The gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;
    /// The highest ledge the character walks up without jumping.
    float stepOffset = 0.3f;
    /// The steepest slope, in degrees, that counts as ground; steeper ones act as walls.
    float slopeLimit = 45.0f;
    /// Layers that block the character.
    uint32_t collisionMask = AllLayers;
};

/// The result of one move.
struct CharacterMove {
    glm::vec3 position{0.0f};
    uint8_t flags = CollisionNone;
    bool IsGrounded() const { return (flags & CollisionBelow) != 0; }
};

/// Moves a capsule through a PhysicsWorld by shape sweeps: it slides along walls, climbs ledges up to
/// the step offset, treats slopes steeper than the limit as walls, and lands on ground. Triggers and
/// the character's own collider (`self`) never block it. Allocates nothing.
class CharacterMotor {
public:
    /// Moves from `position` by `displacement`; `wasGrounded` (the last move's state) allows climbing
    /// steps and keeps the character on the ground when it does not move down.
    static CharacterMove Move(PhysicsWorld& world, ColliderId self, const CharacterShape& shape,
                              const glm::vec3& position, const glm::vec3& displacement, bool wasGrounded);
};

} // namespace Engine
