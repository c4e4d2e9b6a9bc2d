#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/CameraBlend.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Camera;
class VirtualCamera;

/// Sits on a Camera's object and drives it from the virtual cameras: each update it picks the
/// live camera (the enabled, active virtual camera of highest priority, the latest enabled among
/// equals), starts a blend when the pick changes, and writes the (blended) state to the camera.
///
/// The first pick cuts. A change blends with the default blend, after the global override hook
/// (SetBlendOverride) had its say; a cut definition switches at once, so IsBlending() stays false.
/// A change during a blend blends from the frozen mid-blend state. A disabled brain leaves the
/// camera alone. The render system updates every enabled brain once per frame after the scripts'
/// late update; ManualUpdate() does the same at once without advancing time.
class CameraBrain : public Component {
public:
    /// (from, to, default blend, owner) -> the blend to use. `from` may be null.
    using BlendOverride = std::function<CameraBlendDefinition(VirtualCamera* from, VirtualCamera* to,
                                                              const CameraBlendDefinition& defaultBlend,
                                                              CameraBrain* owner)>;

    CameraBrain() = default;
    CameraBrain(const CameraBrain& other);
    ~CameraBrain() override;

    const CameraBlendDefinition& DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& blend) { _defaultBlend = blend; }
    /// Blends on unscaled time (they go on at time scale 0).
    bool IgnoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool value) { _ignoreTimeScale = value; }

    /// The virtual camera shown (the target of a blend in progress); null when none is live.
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    /// The blend in progress, or null.
    const CameraBlend* ActiveBlend() const { return _blend ? &*_blend : nullptr; }
    bool IsBlending() const { return _blend.has_value(); }
    /// The Camera on this object (null if there is none).
    Camera* OutputCamera() const;

    /// Picks the live camera and applies the state now, without advancing blends.
    void ManualUpdate() { UpdateBrain(0.0f); }
    /// Advances blends by `deltaTime`, picks the live camera and applies the state.
    void UpdateBrain(float deltaTime);

    /// The global hook every brain asks when a blend starts; empty clears it.
    static void SetBlendOverride(BlendOverride hook);
    static const BlendOverride& GetBlendOverride();
    /// The enabled brains, in enable order.
    static const std::vector<CameraBrain*>& ActiveBrains();

    static const FieldList<CameraBrain>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VirtualCamera* PickLiveCamera() const;
    void SwitchTo(VirtualCamera* next);

    CameraBlendDefinition _defaultBlend;
    bool _ignoreTimeScale = false;
    Handle<VirtualCamera> _live;
    std::optional<CameraBlend> _blend;
};

} // namespace Engine
