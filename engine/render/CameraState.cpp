/*
 * Mixes lenses and whole camera states field by field, which is how a camera blend forms its
 * output. Neither Lerp clamps t; CameraBlend passes a weight already held to 0..1.
 */
#include "engine/render/CameraState.h"

#include "engine/reflect/FieldList.h"

namespace Engine {

const FieldList<LensSettings>& LensSettings::Fields() {
    static const FieldList<LensSettings> fields = FieldList<LensSettings>("LensSettings")
        .Field("FieldOfView", &LensSettings::FieldOfView)
        .Field("OrthographicSize", &LensSettings::OrthographicSize)
        .Field("NearClipPlane", &LensSettings::NearClipPlane)
        .Field("FarClipPlane", &LensSettings::FarClipPlane);
    return fields;
}

// Every lens field needs its own line here, or a blend would output that field's default. Fields
// of view 60 and 40 at t = 0.25 give 55.
LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings out;
    out.FieldOfView = glm::mix(a.FieldOfView, b.FieldOfView, t);
    out.OrthographicSize = glm::mix(a.OrthographicSize, b.OrthographicSize, t);
    out.NearClipPlane = glm::mix(a.NearClipPlane, b.NearClipPlane, t);
    out.FarClipPlane = glm::mix(a.FarClipPlane, b.FarClipPlane, t);
    return out;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState out;
    out.Position = glm::mix(a.Position, b.Position, t);
    // glm's slerp takes the shorter way round.
    out.Rotation = glm::slerp(a.Rotation, b.Rotation, t);
    out.Lens = LensSettings::Lerp(a.Lens, b.Lens, t);
    return out;
}

} // namespace Engine
