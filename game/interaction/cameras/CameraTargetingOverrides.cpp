/*
 * Collects the optional camera settings of one request, keeping "not set" apart from any set
 * value, so zero or false still counts as an override. Calling a setter again replaces its earlier
 * value, but the two rotations exclude each other.
 */
#include "game/interaction/cameras/CameraTargetingOverrides.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/tween/AnimationCurve.h"

namespace Tarnvale::Gameplay::Interaction {

CameraTargetingOverrides& CameraTargetingOverrides::WithBlendDuration(float duration) {
    // Zero is accepted; -0.5 throws before the field is touched.
    if (duration < 0.0f)
        throw Engine::ArgumentOutOfRangeException(fmt::format("Only non-negative values. (Parameter 'duration', actual value {})", duration));
    _blendDuration = duration;
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithBlendEaseCurve(std::shared_ptr<const Engine::AnimationCurve> curve) {
    // An empty pointer is how this field says "not set", so a stored null could not be told from
    // no override.
    if (!curve)
        throw Engine::ArgumentNullException("curve");
    _easeCurve = std::move(curve);
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithFollowOffset(const glm::vec3& offset) {
    _followOffset = offset;
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithLookAtOffset(const glm::vec3& offset) {
    _lookAtOffset = offset;
    return *this;
}

// Passing false differs from not calling this: TryGetLookAtEnabled then returns true and hands out
// false.
CameraTargetingOverrides& CameraTargetingOverrides::WithLookAtEnabled(bool isEnabled) {
    _lookAtEnabled = isEnabled;
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithCameraDistance(float distance) {
    _cameraDistance = distance;
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithRotation(const glm::quat& rotation) {
    // Only the other rotation is checked, so a second WithRotation simply wins over the first.
    if (_localRotation)
        throw Engine::InvalidOperationException("_localRotation is already set.");
    _rotation = rotation;
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithLocalRotation(const glm::quat& rotation) {
    if (_rotation)
        throw Engine::InvalidOperationException("_rotation is already set.");
    _localRotation = rotation;
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithOrthoSize(float size) {
    _orthoSize = size;
    return *this;
}

CameraTargetingOverrides& CameraTargetingOverrides::WithFieldOfView(float fieldOfView) {
    _fieldOfView = fieldOfView;
    return *this;
}

// Leaves `curve` untouched when none is set, so a caller can fill in its default beforehand.
bool CameraTargetingOverrides::TryGetBlendEaseCurve(std::shared_ptr<const Engine::AnimationCurve>& curve) const {
    if (!_easeCurve)
        return false;
    curve = _easeCurve;
    return true;
}

} // namespace Tarnvale::Gameplay::Interaction
