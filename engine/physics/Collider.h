#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class PhysicsScene;

/// Base of the scene's colliders. While enabled on an active object it is a collider of the
/// PhysicsScene found through the object's resolver, placed at the object's pose and layer; when
/// disabled, deactivated or destroyed it leaves the world, and the trigger volumes it was in report
/// its exit at once.
class Collider : public Component {
public:
    /// The authored fields (PhysicsRegistration.cpp).
    static const FieldList<Collider>& Fields();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);

    /// The world-space box around the collider; empty (zero size at the object) while it is not in
    /// the world.
    Bounds GetBounds() const;
    /// The point of GetBounds() closest to `point`.
    glm::vec3 ClosestPointOnBounds(const glm::vec3& point) const { return GetBounds().ClosestPoint(point); }

    /// The id in the world while in it, else an invalid id.
    ColliderId Id() const { return _id; }
    PhysicsScene* GetPhysicsScene() const { return _scene; }
    /// The shape as the world should hold it.
    virtual ShapeDesc Shape() const = 0;

    /// Copies the object's pose and layer into the world when they changed.
    void SyncPose();
    /// A component of this object hears trigger pairs (ITriggerListener); read again only when the
    /// object's components changed, as every standing pair asks at every step.
    bool HasTriggerListeners() const;
    Pose CurrentPose() const;

protected:
    Collider() = default;
    /// Copies the settings, not the world membership.
    Collider(const Collider& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Subclasses call this after changing their shape.
    void ShapeChanged();

private:
    friend class PhysicsScene;
    void ForgetScene() {
        _scene = nullptr;
        _id = ColliderId{};
    }

    PhysicsScene* _scene = nullptr;
    ColliderId _id;
    // The transform chain's stamp when the pose was last copied into the world.
    uint64_t _poseStamp = 0;
    bool _isTrigger = false;
    mutable bool _hasTriggerListeners = false;
    mutable uint32_t _listenersVersion = 0;
    mutable bool _listenersRead = false;
};

} // namespace Engine
