/*
 * Keeps a capsule's dimensions and describes them on request: each setter stores its value and
 * then calls ShapeChanged, and Shape builds a fresh description from the current fields.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A capsule collider: `Radius`, full `Height` (caps included) along `Direction` (0 X, 1 Y, 2 Z).
class CapsuleCollider : public Collider {
public:
    /// The authored fields (PhysicsRegistration.cpp).
    static const FieldList<CapsuleCollider>& Fields();
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& value) { _center = value; ShapeChanged(); }
    float Radius() const { return _radius; }
    // The value is stored before ShapeChanged, so a Shape call made from there sees the new
    // radius.
    void SetRadius(float value) { _radius = value; ShapeChanged(); }
    float Height() const { return _height; }
    void SetHeight(float value) { _height = value; ShapeChanged(); }
    int Direction() const { return _direction; }
    void SetDirection(int value) { _direction = value; ShapeChanged(); }
    ShapeDesc Shape() const override { return ShapeDesc::Capsule(_radius, _height, _center, _direction); }

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    // With radius 0.5 this leaves a cylinder of length 1 between the caps.
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace Engine
