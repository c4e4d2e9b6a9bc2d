#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace Engine {

/// Position, rotation and scale of a GameObject, and its place in the hierarchy.
/// Every GameObject has exactly one Transform, always its first component.
///
/// Conventions (see Rotation.h): +X right, +Y up, +Z forward; Euler angles in degrees applied Z,
/// then X, then Y; angles read back lie in [0, 360). World values are computed from the parent
/// chain when asked: world = parent world * translate(local position) * rotate * scale.
///
/// Extending: a specialised transform (the canvas's RectTransform) derives from Transform and is
/// put in place with GameObject::AddComponent<RectTransform>(), which replaces the plain Transform
/// of the object (keeping local values, parent and children) and returns the new one. Derived
/// transforms may override OnTransformParentChanged / OnLocalChanged.
///
/// The hierarchy (parent, children, sibling order) is kept by the GameObjects; the Transform
/// forwards to them. Changing the children of an object while the engine walks them (activation,
/// destruction) throws InvalidOperationException: defer such a change to the end of the frame.
class Transform : public Component {
public:
    Transform() { _isTransform = true; }
    Transform(const Transform& other) = default;

    /// The parent transform, or null for a scene root.
    Transform* Parent() const;
    /// Re-parents keeping the world position, rotation and scale (worldPositionStays = true) or
    /// keeping the local values. Null makes the object a root of its current scene. Re-parenting
    /// under an object of another scene moves the object (and its subtree) into that scene.
    /// Throws ArgumentException for a parent inside this object's own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// The top of this object's hierarchy (itself for a root).
    Transform* Root() const;
    int ChildCount() const;
    /// The child at `index` in sibling order; throws ArgumentOutOfRangeException.
    Transform* GetChild(int index) const;
    /// The position among its siblings (or among the scene roots).
    int SiblingIndex() const;
    /// Moves among the siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True when `parent` is this transform or one of its ancestors.
    bool IsChildOf(const Transform* parent) const;
    /// The first direct child with that name, or a descendant when the name holds '/' separated
    /// names ("Body/Arm"); null when none.
    Transform* Find(std::string_view path) const;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& value);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& value);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& value);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// The world scale, ignoring shear (product of the scales along the chain).
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns the object so that its forward is `value` (up stays world up).
    void SetForward(const glm::vec3& value);

    /// Rotates so that forward points at `worldPoint`, up towards `worldUp`.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    /// Moves by `delta`, in world space (relativeToSelf = false) or along the own axes.
    void Translate(const glm::vec3& delta, bool relativeToSelf = false);
    /// Rotates by Euler angles, around the own axes (relativeToSelf) or the world axes.
    void Rotate(const glm::vec3& degrees, bool relativeToSelf = true);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    /// A local point to world space (position, rotation and scale applied).
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    /// A local direction to world space (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    /// A local vector to world space (rotation and scale).
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    /// A stamp that grows whenever this object's world pose may have changed: the highest stamp of
    /// a local change or a re-parenting along the chain up to the root. Equal stamps mean the same
    /// world position, rotation and scale, so a reader can keep what it computed from them.
    uint64_t WorldChangeStamp() const;

protected:
    /// Called after the parent changed (the object may have moved to another scene).
    virtual void OnTransformParentChanged() {}
    /// Called after a local value changed.
    virtual void OnLocalChanged() {}
    /// Called when this transform has just replaced the object's plain one and taken its values.
    virtual void OnTransformReplaced() {}

private:
    friend class GameObject;
    void MarkChanged();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // Taken from one clock for all transforms, so a re-parented object's stamp passes those of both
    // its old and its new chain.
    uint64_t _changeStamp = 0;
};

} // namespace Engine
