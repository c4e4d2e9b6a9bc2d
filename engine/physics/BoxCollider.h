#pragma once

#include "engine/physics/Collider.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A box collider: `Size` (full size) around `Center`, in the object's local space.
class BoxCollider : public Collider {
public:
    /// The authored fields (PhysicsRegistration.cpp).
    static const FieldList<BoxCollider>& Fields();
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& value) { _center = value; ShapeChanged(); }
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& value) { _size = value; ShapeChanged(); }
    ShapeDesc Shape() const override { return ShapeDesc::Box(_size, _center); }

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

} // namespace Engine
