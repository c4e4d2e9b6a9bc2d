#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A source of a rig constraint and the share it pulls with (0..1).
struct WeightedTransform {
    Transform* transform = nullptr;
    float weight = 1.0f;

    static const FieldList<WeightedTransform>& Fields();
};

/// A constraint a Rig applies to one constrained transform. The constrained transform's pose at
/// the constraint's first evaluation is its rest pose (its local position and rotation): every
/// evaluation starts from it, so weights that go down bring the transform back. Weights are
/// clamped to 0..1; the constraint's weight scales the whole effect, a source's weight its share.
class RigConstraint : public Component {
public:
    float Weight() const { return _weight; }
    void SetWeight(float weight);
    Transform* ConstrainedObject() const { return _constrainedObject; }
    /// A new constrained transform takes its rest pose anew.
    void SetConstrainedObject(Transform* constrained);
    std::vector<WeightedTransform>& Sources() { return _sources; }
    const std::vector<WeightedTransform>& Sources() const { return _sources; }
    /// Sets the weight of source `index`; an index outside the list changes nothing.
    void SetSourceWeight(int index, float weight);

    /// Places the constrained transform for the rig's weight; nothing without one.
    void Evaluate(float rigWeight);

    static const FieldList<RigConstraint>& Fields();

protected:
    RigConstraint() = default;
    /// A copy takes its rest pose anew.
    RigConstraint(const RigConstraint& other);

    virtual void Apply(Transform& constrained, float weight) = 0;
    /// The rest position of the constrained transform, in world space now.
    glm::vec3 RestPosition(const Transform& constrained) const;
    glm::quat RestRotation(const Transform& constrained) const;
    /// The sources' pull from `from`: the weighted offsets toward them, scaled down when their
    /// weights add up past 1. False when no source pulls.
    bool WeightedTarget(const glm::vec3& from, glm::vec3& target) const;

    float _weight = 1.0f;
    Transform* _constrainedObject = nullptr;
    std::vector<WeightedTransform> _sources;

private:
    bool _hasRest = false;
    glm::vec3 _restLocalPosition{0.0f};
    glm::quat _restLocalRotation{1, 0, 0, 0};
};

/// Pulls the constrained transform's position toward its sources: a single source of weight 1
/// puts it there, two of 0.5 half-way between them, one of 0.5 half-way from its rest to it.
class MultiPositionConstraint : public RigConstraint {
public:
    MultiPositionConstraint() = default;
    MultiPositionConstraint(const MultiPositionConstraint& other) = default;

    static const FieldList<MultiPositionConstraint>& Fields();

protected:
    void Apply(Transform& constrained, float weight) override;
};

/// Turns the constrained transform so that its aim axis (local, forward by default) points at
/// the weighted point of its sources; the weight turns it part of the way from its rest rotation.
class MultiAimConstraint : public RigConstraint {
public:
    MultiAimConstraint() = default;
    MultiAimConstraint(const MultiAimConstraint& other) = default;

    const glm::vec3& AimAxis() const { return _aimAxis; }
    void SetAimAxis(const glm::vec3& axis) { _aimAxis = axis; }

    static const FieldList<MultiAimConstraint>& Fields();

protected:
    void Apply(Transform& constrained, float weight) override;

private:
    glm::vec3 _aimAxis{0, 0, 1};
};

/// A set of constraints with a weight of its own (0..1) that scales all of them. Applied at
/// LateUpdate, after the animators of the frame, in the order of its list. A disabled rig (or one
/// on an inactive object) leaves its constrained transforms where they are.
class Rig : public Component {
public:
    Rig() { RequestUpdates(UpdateKind::LateUpdate); }
    Rig(const Rig& other) = default;

    float Weight() const { return _weight; }
    void SetWeight(float weight);
    std::vector<RigConstraint*>& Constraints() { return _constraints; }

    /// Applies every constraint now (LateUpdate calls it).
    void Evaluate();

    static const FieldList<Rig>& Fields();

protected:
    void LateUpdate() override { Evaluate(); }

private:
    float _weight = 1.0f;
    std::vector<RigConstraint*> _constraints;
};

} // namespace Engine
