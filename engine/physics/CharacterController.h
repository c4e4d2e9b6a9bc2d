#pragma once

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A capsule that moves only through Move: it slides along walls, climbs steps up to StepOffset,
/// treats slopes over SlopeLimit as walls and knows whether it stands on ground. It writes the
/// object's position; rotation is left to the caller. To teleport, disable it, set the transform and
/// enable it again (or just set the transform: the next Move starts from wherever the object is).
class CharacterController : public Collider {
public:
    /// The authored fields (PhysicsRegistration.cpp).
    static const FieldList<CharacterController>& Fields();
    /// Moves by `displacement` (world units, not per second) and returns where it touched.
    /// A disabled or inactive controller does not move and returns CollisionNone.
    uint8_t Move(const glm::vec3& displacement);

    /// Whether the last Move ended on ground.
    bool IsGrounded() const { return (_flags & CollisionBelow) != 0; }
    uint8_t LastCollisionFlags() const { return _flags; }
    /// The displacement the last Move achieved divided by the fixed step it ran in.
    const glm::vec3& Velocity() const { return _velocity; }

    float Radius() const { return _shape.radius; }
    void SetRadius(float value) { _shape.radius = value; ShapeChanged(); }
    float Height() const { return _shape.height; }
    void SetHeight(float value) { _shape.height = value; ShapeChanged(); }
    const glm::vec3& Center() const { return _shape.center; }
    void SetCenter(const glm::vec3& value) { _shape.center = value; ShapeChanged(); }
    float SkinWidth() const { return _shape.skinWidth; }
    void SetSkinWidth(float value) { _shape.skinWidth = value; }
    float StepOffset() const { return _shape.stepOffset; }
    void SetStepOffset(float value) { _shape.stepOffset = value; }
    float SlopeLimit() const { return _shape.slopeLimit; }
    void SetSlopeLimit(float value) { _shape.slopeLimit = value; }
    uint32_t CollisionMask() const { return _shape.collisionMask; }
    void SetCollisionMask(uint32_t value) { _shape.collisionMask = value; }

    ShapeDesc Shape() const override { return ShapeDesc::Capsule(_shape.radius, _shape.height, _shape.center); }

protected:
    void OnDisable() override;

private:
    CharacterShape _shape;
    glm::vec3 _velocity{0.0f};
    uint8_t _flags = CollisionNone;
};

} // namespace Engine
