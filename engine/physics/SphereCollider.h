#pragma once

#include "engine/physics/Collider.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A sphere collider of `Radius` around `Center`; the object's largest scale axis scales it.
class SphereCollider : public Collider {
public:
    /// The authored fields (PhysicsRegistration.cpp).
    static const FieldList<SphereCollider>& Fields();
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& value) { _center = value; ShapeChanged(); }
    float Radius() const { return _radius; }
    void SetRadius(float value) { _radius = value; ShapeChanged(); }
    ShapeDesc Shape() const override { return ShapeDesc::Sphere(_radius, _center); }

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

} // namespace Engine
