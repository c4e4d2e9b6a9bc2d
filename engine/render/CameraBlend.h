#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/CameraState.h"
#include "engine/scene/Handle.h"
#include "engine/tween/AnimationCurve.h"

namespace Engine {

class VirtualCamera;

/// How the weight of a blend grows over its time.
enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear, Custom };

/// How the brain goes from one camera to the next. A Cut, or a time of 0 or less, switches at once.
struct CameraBlendDefinition {
    CameraBlendStyle Style = CameraBlendStyle::EaseInOut;
    /// Seconds.
    float Time = 2.0f;
    /// The weight over normalised time 0..1, for the Custom style.
    AnimationCurve CustomCurve;

    /// True when the definition switches at once.
    bool IsCut() const { return Style == CameraBlendStyle::Cut || Time <= 0.0f; }
    /// The blend weight at normalised time `t` (clamped to 0..1).
    float WeightAt(float t) const;

    static const FieldList<CameraBlendDefinition>& Fields();
};

/// A blend in progress from one camera state to a virtual camera. The source is a live virtual
/// camera (its state is read each frame) or, when a blend was interrupted, the frozen mid-blend
/// state; the cameras of the interrupted blend still count as used by this one.
class CameraBlend {
public:
    CameraBlend() = default;
    /// Starts a blend from a live camera.
    CameraBlend(VirtualCamera* from, VirtualCamera* to, const CameraBlendDefinition& definition);
    /// Starts a blend from a frozen state; `usedA` and `usedB` are the cameras it came from.
    CameraBlend(const CameraState& fromState, VirtualCamera* usedA, VirtualCamera* usedB, VirtualCamera* to,
                const CameraBlendDefinition& definition);

    /// The source camera, or null when blending from a frozen state (or the camera is gone).
    VirtualCamera* From() const { return _from.Get(); }
    VirtualCamera* To() const { return _to.Get(); }
    float Duration() const { return _definition.Time; }
    float TimeInBlend() const { return _timeInBlend; }
    /// The share of the target in the output, 0..1, after the definition's style.
    float BlendWeight() const;
    bool IsComplete() const { return _timeInBlend >= _definition.Time; }
    /// True when `camera` is the source, the target, or a camera of the interrupted blend.
    bool Uses(const VirtualCamera* camera) const;

    /// Adds time and remembers the live source's state (kept if the source goes away).
    void Advance(float deltaTime);
    /// The blended state: the source's (live or frozen) towards `toState`.
    CameraState Evaluate(const CameraState& toState) const;

private:
    Handle<VirtualCamera> _from;
    Handle<VirtualCamera> _to;
    Handle<VirtualCamera> _usedA;
    Handle<VirtualCamera> _usedB;
    CameraState _fromState;
    bool _fromFrozen = false;
    CameraBlendDefinition _definition;
    float _timeInBlend = 0.0f;
};

} // namespace Engine
