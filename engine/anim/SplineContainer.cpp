/*
 * Evaluates the spline in local space and converts the result to world space, so t measures local
 * length whatever the object's scale; without a transform the local value is returned.
 */
#include "engine/anim/SplineContainer.h"

#include "engine/scene/Transform.h"

namespace Engine {

glm::vec3 SplineContainer::EvaluatePosition(float t) const {
    const glm::vec3 local = _spline.EvaluatePosition(t);
    const Transform* transform = GetTransform();
    return transform ? transform->TransformPoint(local) : local;
}

glm::vec3 SplineContainer::EvaluateTangent(float t) const {
    const glm::vec3 local = _spline.EvaluateTangent(t);
    const Transform* transform = GetTransform();
    // A tangent is a direction, so it is converted as a vector, not as a point.
    return transform ? transform->TransformVector(local) : local;
}

} // namespace Engine
