#pragma once

#include <cstdint>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/CameraBlend.h"
#include "engine/render/CameraState.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class CameraStage;
enum class CameraStageKind;

/// A camera placement the brain can show: a priority, a follow and a look-at target, a lens, and
/// stage components on the same object (a body that places it, an aim that turns it; see
/// CameraStage.h). Each brain update runs the body, then the aim, and writes the result to this
/// object's transform, so State() is the transform plus the lens.
///
/// The brain shows the enabled, active virtual camera of highest priority; among equal
/// priorities the one enabled last wins.
class VirtualCamera : public Component {
public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other);
    ~VirtualCamera() override;

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    /// How the brain blends into this camera in place of its default; null for the default.
    const CameraBlendDefinition* BlendIn() const { return _hasBlendIn ? &_blendIn : nullptr; }
    void SetBlendIn(const CameraBlendDefinition& blend) {
        _blendIn = blend;
        _hasBlendIn = true;
    }
    void ClearBlendIn() { _hasBlendIn = false; }
    /// The target the body follows; not owned (null: none).
    Transform* Follow() const { return _follow; }
    void SetFollow(Transform* target) { _follow = target; }
    /// The target the aim turns to; not owned (null: none).
    Transform* LookAt() const { return _lookAt; }
    void SetLookAt(Transform* target) { _lookAt = target; }
    const LensSettings& Lens() const { return _lens; }
    void SetLens(const LensSettings& lens) { _lens = lens; }

    /// The first enabled stage component of type T on this object, or null.
    template <typename T>
    T* GetStage() const {
        for (size_t i = 0; i < GetGameObject()->ComponentCount(); ++i)
            if (auto* stage = dynamic_cast<T*>(GetGameObject()->ComponentAt(i)); stage && stage->Enabled() && !stage->IsDestroyed())
                return stage;
        return nullptr;
    }
    /// The first enabled stage of a kind (body or aim), or null.
    CameraStage* StageOf(CameraStageKind kind) const;

    /// Runs the stages for a frame of `deltaTime` seconds and returns the state. A delta of 0, or
    /// the first update after the camera went live, places the camera without damping.
    const CameraState& UpdateState(float deltaTime);
    /// The last computed state (the transform and lens when never updated).
    CameraState State() const;
    /// Makes the next update snap (no damping), as when the camera goes live.
    void ForgetPreviousState() { _hasPreviousState = false; }
    /// Puts the camera at `position` at once, keeping its rotation; the next update snaps to its
    /// stages' goal with no damping (as after a teleport of what it follows).
    void ForceCameraPosition(const glm::vec3& position);

    /// Enable order, for the brain's tie break between equal priorities.
    uint64_t ActivationSequence() const { return _activationSequence; }

    /// The enabled, active virtual cameras, in enable order.
    static const std::vector<VirtualCamera*>& ActiveCameras();

    static const FieldList<VirtualCamera>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const CopyMap& map) override;

private:
    int _priority = 10;
    bool _hasBlendIn = false;
    CameraBlendDefinition _blendIn;
    Transform* _follow = nullptr;
    Transform* _lookAt = nullptr;
    LensSettings _lens;
    CameraState _state;
    bool _hasPreviousState = false;
    uint64_t _activationSequence = 0;
};

} // namespace Engine
