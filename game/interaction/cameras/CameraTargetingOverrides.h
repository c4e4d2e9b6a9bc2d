#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
class AnimationCurve;
}

namespace Tarnvale::Gameplay::Interaction {

/// What one camera request changes on its pooled camera and on the blend into it. Every value is
/// optional; setters return the same object so a set reads as one chain. A failing setter leaves
/// the values set before it in place.
class CameraTargetingOverrides {
public:
    CameraTargetingOverrides() = default;
    static std::shared_ptr<CameraTargetingOverrides> New() { return std::make_shared<CameraTargetingOverrides>(); }

    /// Seconds of the blend into the camera; ArgumentOutOfRangeException when negative.
    CameraTargetingOverrides& WithBlendDuration(float duration);
    /// The weight curve of the blend into the camera; ArgumentNullException for none.
    CameraTargetingOverrides& WithBlendEaseCurve(std::shared_ptr<const Engine::AnimationCurve> curve);
    CameraTargetingOverrides& WithFollowOffset(const glm::vec3& offset);
    CameraTargetingOverrides& WithLookAtOffset(const glm::vec3& offset);
    CameraTargetingOverrides& WithLookAtEnabled(bool isEnabled);
    CameraTargetingOverrides& WithCameraDistance(float distance);
    /// World rotation; InvalidOperationException when a local rotation is set.
    CameraTargetingOverrides& WithRotation(const glm::quat& rotation);
    /// Local rotation; InvalidOperationException when a world rotation is set.
    CameraTargetingOverrides& WithLocalRotation(const glm::quat& rotation);
    CameraTargetingOverrides& WithOrthoSize(float size);
    CameraTargetingOverrides& WithFieldOfView(float fieldOfView);

    bool TryGetBlendDuration(float& duration) const { return TryGet(_blendDuration, duration); }
    bool TryGetBlendEaseCurve(std::shared_ptr<const Engine::AnimationCurve>& curve) const;
    bool TryGetFollowOffset(glm::vec3& offset) const { return TryGet(_followOffset, offset); }
    bool TryGetLookAtOffset(glm::vec3& offset) const { return TryGet(_lookAtOffset, offset); }
    bool TryGetLookAtEnabled(bool& isEnabled) const { return TryGet(_lookAtEnabled, isEnabled); }
    bool TryGetCameraDistance(float& distance) const { return TryGet(_cameraDistance, distance); }
    bool TryGetRotation(glm::quat& rotation) const { return TryGet(_rotation, rotation); }
    bool TryGetLocalRotation(glm::quat& rotation) const { return TryGet(_localRotation, rotation); }
    bool TryGetOrthoSize(float& size) const { return TryGet(_orthoSize, size); }
    bool TryGetFieldOfView(float& fieldOfView) const { return TryGet(_fieldOfView, fieldOfView); }

private:
    template <typename T>
    static bool TryGet(const std::optional<T>& field, T& value) {
        if (!field)
            return false;
        value = *field;
        return true;
    }

    std::optional<float> _blendDuration;
    std::shared_ptr<const Engine::AnimationCurve> _easeCurve;
    std::optional<glm::vec3> _followOffset;
    std::optional<glm::vec3> _lookAtOffset;
    std::optional<bool> _lookAtEnabled;
    std::optional<float> _cameraDistance;
    std::optional<glm::quat> _rotation;
    std::optional<glm::quat> _localRotation;
    std::optional<float> _orthoSize;
    std::optional<float> _fieldOfView;
};

} // namespace Tarnvale::Gameplay::Interaction
