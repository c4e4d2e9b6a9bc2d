/*
 * Implements the steps that place a virtual camera: two bodies that move it and an aim that turns
 * it. Each works out a goal from the camera's follow or look-at target, then moves the incoming
 * state towards it by the share DampFactor returns. Without a target, a stage leaves the state as
 * it was.
 */
#include "engine/render/CameraStage.h"

#include <cmath>

#include "engine/reflect/FieldList.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"

namespace Engine {

const FieldList<FollowOffsetBody>& FollowOffsetBody::Fields() {
    static const FieldList<FollowOffsetBody> fields = FieldList<FollowOffsetBody>("FollowOffsetBody")
        .Field("_followOffset", &FollowOffsetBody::_followOffset)
        .Field("_damping", &FollowOffsetBody::_damping);
    return fields;
}

const FieldList<FramingBody>& FramingBody::Fields() {
    static const FieldList<FramingBody> fields = FieldList<FramingBody>("FramingBody")
        .Field("_trackedObjectOffset", &FramingBody::_trackedObjectOffset)
        .Field("_cameraDistance", &FramingBody::_cameraDistance)
        .Field("_damping", &FramingBody::_damping);
    return fields;
}

const FieldList<LookAtAim>& LookAtAim::Fields() {
    static const FieldList<LookAtAim> fields = FieldList<LookAtAim>("LookAtAim")
        .Field("_trackedObjectOffset", &LookAtAim::_trackedObjectOffset)
        .Field("_damping", &LookAtAim::_damping);
    return fields;
}

// The share of the remaining gap to close in this step. With damping 0.5 and a step of 0.1 it is 1
// - exp(-0.92), about 0.6; two steps of 0.05 close the same share, so the frame rate does not
// change the pace towards a fixed goal. A step of 0 moves nothing unless snapping or undamped.
float CameraStage::DampFactor(float damping, float deltaTime, bool snap) {
    if (snap || damping <= 0.0f)
        return 1.0f;
    // Exponential approach: about 99% of the gap is closed after `damping` seconds.
    return 1.0f - std::exp(-4.6f * deltaTime / damping);
}

void FollowOffsetBody::Mutate(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) {
    if (!camera.Follow())
        return;
    const glm::vec3 goal = camera.Follow()->Position() + _followOffset;
    state.Position = glm::mix(state.Position, goal, DampFactor(_damping, deltaTime, snap));
}

void FramingBody::Mutate(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) {
    if (!camera.Follow())
        return;
    const glm::vec3 forward = state.Rotation * Rotation::Forward;
    // Steps back from the framed point along the view axis: with the point at the origin, forward
    // (0, 0, 1) and distance 10, the goal is (0, 0, -10).
    const glm::vec3 goal = camera.Follow()->Position() + _trackedObjectOffset - forward * _cameraDistance;
    state.Position = glm::mix(state.Position, goal, DampFactor(_damping, deltaTime, snap));
}

void LookAtAim::Mutate(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) {
    if (!camera.LookAt())
        return;
    // Measured from the position already in the state, so a body has to run before this aim.
    const glm::vec3 direction = camera.LookAt()->Position() + _trackedObjectOffset - state.Position;
    // Compares the squared length, so a target within 0.00001 units gives no usable direction and
    // the rotation is kept.
    if (glm::dot(direction, direction) < 1e-10f)
        return;
    const glm::quat goal = Rotation::LookRotation(direction);
    state.Rotation = glm::slerp(state.Rotation, goal, DampFactor(_damping, deltaTime, snap));
}

} // namespace Engine
