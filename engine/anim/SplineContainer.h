#pragma once

#include "engine/anim/Spline.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A spline placed in the scene: its knots are in the object's local space.
class SplineContainer : public Component {
public:
    Spline& GetSpline() { return _spline; }
    const Spline& GetSpline() const { return _spline; }
    void SetSpline(Spline spline) { _spline = std::move(spline); }

    /// World position at fraction t of the length.
    glm::vec3 EvaluatePosition(float t) const;
    /// World direction of the curve at t.
    glm::vec3 EvaluateTangent(float t) const;

private:
    Spline _spline;
};

} // namespace Engine
