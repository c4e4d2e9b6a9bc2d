#pragma once

#include <btBulletCollisionCommon.h>

namespace Engine {

/// A box whose half extents change in place, with no margin so its faces are exact.
class ResizableBoxShape : public btBoxShape {
public:
    ResizableBoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) { setMargin(0); }
    ~ResizableBoxShape() override;
    void SetHalfExtents(const btVector3& halfExtents) { m_implicitShapeDimensions = halfExtents; }
};

/// An upright (Y) capsule whose radius and half cylinder height change in place.
class ResizableCapsuleShape : public btCapsuleShape {
public:
    ResizableCapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}
    ~ResizableCapsuleShape() override;
    void SetSize(float radius, float halfHeight) {
        m_implicitShapeDimensions.setValue(radius, halfHeight, radius);
        m_collisionMargin = radius;
    }
};

} // namespace Engine
