/*
 * Places constrained transforms starting from a stored rest pose instead of the last frame's
 * result, so effects do not pile up. Rig::Evaluate walks its constraints in list order,
 * RigConstraint::Evaluate captures the rest pose once and combines the weights, and the derived
 * Apply writes the world position or rotation. The list order matters, since a constraint reads
 * the scene as the earlier ones left it.
 */
#include "engine/anim/Rig.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/Transform.h"

namespace Engine {

namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// The shortest turn taking unit vector `from` onto unit vector `to`.
glm::quat TurnBetween(const glm::vec3& from, const glm::vec3& to) {
    const float cosine = glm::dot(from, to);
    // Near this case both 1 + cosine and the cross product approach zero, which leaves nothing
    // usable to normalize below.
    if (cosine < -0.9999f) {
        // Opposite: any axis across `from` does.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        // `from` lies along x, so its cross product with x vanishes and y is used instead.
        if (glm::dot(axis, axis) < 1e-6f)
            axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(from, to);
    // For unit vectors (1 + cos, cross) is a multiple of the half-angle quaternion. At 90 degrees
    // it is (1, axis), normalized to about (0.707, 0.707 * axis).
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

} // namespace

// ---- constraints ----

RigConstraint::RigConstraint(const RigConstraint& other)
    : Component(other), _weight(other._weight), _constrainedObject(other._constrainedObject), _sources(other._sources) {}

void RigConstraint::SetWeight(float weight) { _weight = Clamp01(weight); }

void RigConstraint::SetConstrainedObject(Transform* constrained) {
    _constrainedObject = constrained;
    // The new rest pose is taken at the next Evaluate, so moves made before then become part of
    // it.
    _hasRest = false;
}

void RigConstraint::SetSourceWeight(int index, float weight) {
    if (index >= 0 && index < static_cast<int>(_sources.size()))
        _sources[static_cast<size_t>(index)].weight = Clamp01(weight);
}

void RigConstraint::Evaluate(float rigWeight) {
    if (!_constrainedObject)
        return;
    if (!_hasRest) {
        _restLocalPosition = _constrainedObject->LocalPosition();
        _restLocalRotation = _constrainedObject->LocalRotation();
        _hasRest = true;
    }
    // The weights multiply: 0.5 on both gives 0.25. Apply runs even at 0, which puts the transform
    // back at rest.
    Apply(*_constrainedObject, Clamp01(_weight) * Clamp01(rigWeight));
}

glm::vec3 RigConstraint::RestPosition(const Transform& constrained) const {
    const Transform* parent = constrained.Parent();
    // The rest pose is stored in local space and converted with the parent's present transform, so
    // it follows a moving parent.
    return parent ? parent->TransformPoint(_restLocalPosition) : _restLocalPosition;
}

glm::quat RigConstraint::RestRotation(const Transform& constrained) const {
    const Transform* parent = constrained.Parent();
    return parent ? parent->Rotation() * _restLocalRotation : _restLocalRotation;
}

bool RigConstraint::WeightedTarget(const glm::vec3& from, glm::vec3& target) const {
    float sum = 0.0f;
    for (const auto& source : _sources)
        if (source.transform)
            sum += Clamp01(source.weight);
    if (sum <= 0.0f)
        return false;
    // Weights are scaled down but never up: two sources of weight 1 pull by 0.5 each, while a
    // single one of 0.5 still pulls only half-way.
    const float scale = sum > 1.0f ? 1.0f / sum : 1.0f;
    target = from;
    for (const auto& source : _sources)
        if (source.transform)
            target += (source.transform->Position() - from) * (Clamp01(source.weight) * scale);
    return true;
}

void MultiPositionConstraint::Apply(Transform& constrained, float weight) {
    const glm::vec3 rest = RestPosition(constrained);
    glm::vec3 target;
    // WeightedTarget leaves `target` unset when it returns false, so the rest position stands in.
    if (!WeightedTarget(rest, target))
        target = rest;
    constrained.SetPosition(rest + (target - rest) * weight);
}

void MultiAimConstraint::Apply(Transform& constrained, float weight) {
    const glm::quat rest = RestRotation(constrained);
    // The aim point is the sources' weighted mean: the weights share the aim, the constraint's
    // weight says how far to turn toward it.
    float sum = 0.0f;
    glm::vec3 point(0.0f);
    for (const auto& source : _sources)
        if (source.transform && source.weight > 0.0f) {
            const float w = Clamp01(source.weight);
            // Dividing by `sum` later makes this a true mean, unlike WeightedTarget: a lone source
            // of weight 0.2 is still aimed at fully.
            point += source.transform->Position() * w;
            sum += w;
        }
    const float axisLength = glm::length(_aimAxis);
    if (sum <= 0.0f || axisLength < 1e-6f) {
        constrained.SetRotation(rest);
        return;
    }
    // The position is the current one, not the rest one, so a position constraint earlier in the
    // list changes the aim.
    const glm::vec3 toPoint = point / sum - constrained.Position();
    const float distance = glm::length(toPoint);
    if (distance < 1e-6f) {
        constrained.SetRotation(rest);
        return;
    }
    const glm::vec3 aimed = glm::normalize(rest * (_aimAxis / axisLength));
    // The turn is in world space and therefore multiplies the rest rotation from the left.
    const glm::quat full = TurnBetween(aimed, toPoint / distance) * rest;
    constrained.SetRotation(glm::normalize(glm::slerp(rest, full, weight)));
}

// ---- the rig ----

void Rig::SetWeight(float weight) { _weight = Clamp01(weight); }

void Rig::Evaluate() {
    for (auto* constraint : _constraints)
        if (constraint && !constraint->IsDestroyed())
            constraint->Evaluate(_weight);
}

} // namespace Engine
