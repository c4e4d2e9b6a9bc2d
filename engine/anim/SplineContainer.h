#pragma once

#include "engine/anim/Spline.h"
#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A spline placed in the scene: its knots are in the object's local space.
class SplineContainer : public Component {
public:
    /// The authored fields (AnimRegistration.cpp): "_spline".
    static const FieldList<SplineContainer>& Fields();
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
