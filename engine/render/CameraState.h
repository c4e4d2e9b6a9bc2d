#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// The lens of a camera: what a virtual camera hands the real one.
struct LensSettings {
    /// Vertical field of view in degrees (perspective cameras).
    float FieldOfView = 60.0f;
    /// Half the vertical size of the view in world units (orthographic cameras).
    float OrthographicSize = 5.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;

    static const FieldList<LensSettings>& Fields();
    bool operator==(const LensSettings&) const = default;

    /// The lens between `a` (t = 0) and `b` (t = 1).
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

/// Where a camera is and how it sees: the result of a virtual camera or of a blend.
struct CameraState {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings Lens;

    /// The state between `a` (t = 0) and `b` (t = 1): positions and lenses lerped, rotations slerped.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

} // namespace Engine
