#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/CameraState.h"
#include "engine/scene/Component.h"

namespace Engine {

class VirtualCamera;

enum class CameraStageKind { Body, Aim };

/// One step of a virtual camera's placement, a component on the virtual camera's object.
/// Bodies move the camera (after the body the position is final), aims turn it.
class CameraStage : public Component {
public:
    virtual CameraStageKind Kind() const = 0;
    /// Changes `state` for a frame of `deltaTime` seconds; `snap` skips damping.
    virtual void Mutate(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) = 0;

protected:
    CameraStage() = default;
    CameraStage(const CameraStage&) = default;
    /// The factor that moves a damped value towards its goal in `deltaTime` (1 = at once).
    static float DampFactor(float damping, float deltaTime, bool snap);
};

/// Body: keeps the camera at the follow target's position plus a world-space offset.
class FollowOffsetBody : public CameraStage {
public:
    CameraStageKind Kind() const override { return CameraStageKind::Body; }
    void Mutate(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) override;

    const glm::vec3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { _followOffset = offset; }
    /// Seconds to close most of the gap to the goal; 0 follows rigidly.
    float Damping() const { return _damping; }
    void SetDamping(float seconds) { _damping = seconds; }

    static const FieldList<FollowOffsetBody>& Fields();

private:
    glm::vec3 _followOffset{0.0f, 10.0f, -10.0f};
    float _damping = 0.0f;
};

/// Body: frames the follow target from `CameraDistance` behind it along the camera's own forward
/// axis, keeping the camera's rotation (so a rotation set on the object chooses the view).
class FramingBody : public CameraStage {
public:
    CameraStageKind Kind() const override { return CameraStageKind::Body; }
    void Mutate(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) override;

    /// Offset from the target, in world space, of the point the camera frames.
    const glm::vec3& TrackedObjectOffset() const { return _trackedObjectOffset; }
    void SetTrackedObjectOffset(const glm::vec3& offset) { _trackedObjectOffset = offset; }
    float CameraDistance() const { return _cameraDistance; }
    void SetCameraDistance(float distance) { _cameraDistance = distance; }
    float Damping() const { return _damping; }
    void SetDamping(float seconds) { _damping = seconds; }

    static const FieldList<FramingBody>& Fields();

private:
    glm::vec3 _trackedObjectOffset{0.0f};
    float _cameraDistance = 10.0f;
    float _damping = 0.0f;
};

/// Aim: turns the camera to the look-at target plus an offset, world up kept up.
class LookAtAim : public CameraStage {
public:
    CameraStageKind Kind() const override { return CameraStageKind::Aim; }
    void Mutate(const VirtualCamera& camera, CameraState& state, float deltaTime, bool snap) override;

    const glm::vec3& TrackedObjectOffset() const { return _trackedObjectOffset; }
    void SetTrackedObjectOffset(const glm::vec3& offset) { _trackedObjectOffset = offset; }
    float Damping() const { return _damping; }
    void SetDamping(float seconds) { _damping = seconds; }

    static const FieldList<LookAtAim>& Fields();

private:
    glm::vec3 _trackedObjectOffset{0.0f};
    float _damping = 0.0f;
};

} // namespace Engine
