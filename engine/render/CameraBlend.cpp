/*
 * Turns elapsed time into a weight and the weight into a camera state between a source and a
 * target. Each Advance adds time and stores the live source's current state; Evaluate reads the
 * source directly while it exists and falls back on the stored state once it is gone. The target's
 * state is passed in by the caller, and cameras are held only through handles, so a blend neither
 * owns nor updates them.
 */
#include "engine/render/CameraBlend.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {

template <>
struct EnumNames<CameraBlendStyle> {
    static constexpr std::pair<CameraBlendStyle, const char*> Names[] = {
        {CameraBlendStyle::Cut, "Cut"},       {CameraBlendStyle::EaseInOut, "EaseInOut"},
        {CameraBlendStyle::EaseIn, "EaseIn"}, {CameraBlendStyle::EaseOut, "EaseOut"},
        {CameraBlendStyle::Linear, "Linear"}, {CameraBlendStyle::Custom, "Custom"},
    };
};
template <>
struct Codec<CameraBlendStyle> : NamedEnumCodec<CameraBlendStyle> {};

const FieldList<CameraBlendDefinition>& CameraBlendDefinition::Fields() {
    static const FieldList<CameraBlendDefinition> fields = FieldList<CameraBlendDefinition>("CameraBlendDefinition")
        .Field("Style", &CameraBlendDefinition::Style)
        .Field("Time", &CameraBlendDefinition::Time);
    return fields;
}

float CameraBlendDefinition::WeightAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (Style) {
    case CameraBlendStyle::Cut:
        return 1.0f;
    case CameraBlendStyle::Linear:
        return t;
    case CameraBlendStyle::EaseIn:
        return t * t;
    case CameraBlendStyle::EaseOut:
        // EaseIn mirrored, fast first and slow at the end: t = 0.25 gives 1 - 0.75 * 0.75 =
        // 0.4375, where EaseIn gives 0.0625.
        return 1.0f - (1.0f - t) * (1.0f - t);
    case CameraBlendStyle::EaseInOut:
        // Smoothstep, flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
        return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::Custom:
        // An empty curve falls back to linear. A curve that overshoots is held to 0..1, so the
        // blend does not run past either state.
        return CustomCurve.Length() == 0 ? t : std::clamp(CustomCurve.Evaluate(t), 0.0f, 1.0f);
    }
    return t;
}

namespace {
Handle<VirtualCamera> HandleOf(VirtualCamera* camera) {
    return camera ? camera->GetHandleAs<VirtualCamera>() : Handle<VirtualCamera>();
}
} // namespace

CameraBlend::CameraBlend(VirtualCamera* from, VirtualCamera* to, const CameraBlendDefinition& definition)
    : _from(HandleOf(from)), _to(HandleOf(to)), _definition(definition) {
    // Stored at once, so Evaluate has a source state even if the camera goes away before the first
    // Advance.
    if (from)
        _fromState = from->State();
}

// Leaves _from empty, so From() returns null; the frozen flag keeps Advance from replacing the
// given state.
CameraBlend::CameraBlend(const CameraState& fromState, VirtualCamera* usedA, VirtualCamera* usedB,
                         VirtualCamera* to, const CameraBlendDefinition& definition)
    : _to(HandleOf(to)), _usedA(HandleOf(usedA)), _usedB(HandleOf(usedB)), _fromState(fromState),
      _fromFrozen(true), _definition(definition) {}

float CameraBlend::BlendWeight() const {
    // Must come before the division, which a zero duration would break.
    if (_definition.Time <= 0.0f)
        return 1.0f;
    return _definition.WeightAt(_timeInBlend / _definition.Time);
}

bool CameraBlend::Uses(const VirtualCamera* camera) const {
    if (!camera)
        return false;
    return _from.Get() == camera || _to.Get() == camera || _usedA.Get() == camera || _usedB.Get() == camera;
}

void CameraBlend::Advance(float deltaTime) {
    _timeInBlend += deltaTime;
    if (const VirtualCamera* from = _fromFrozen ? nullptr : _from.Get())
        _fromState = from->State();
}

CameraState CameraBlend::Evaluate(const CameraState& toState) const {
    // A source camera destroyed mid-blend leaves its last state behind.
    const VirtualCamera* from = _fromFrozen ? nullptr : _from.Get();
    const CameraState fromState = from ? from->State() : _fromState;
    return CameraState::Lerp(fromState, toState, BlendWeight());
}

} // namespace Engine
