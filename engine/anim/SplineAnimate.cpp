/*
 * Turns elapsed seconds into a fraction of the spline and places the object there. Advance and the
 * time setters change `_elapsed`, then Evaluate maps it through NormalizedTime and writes the
 * transform. Elapsed time is kept unwrapped in the looping modes, so the loop mode is applied only
 * when it is read.
 */
#include "engine/anim/SplineAnimate.h"

#include <cmath>

#include "engine/anim/SplineContainer.h"
#include "engine/async/PlayerLoop.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"

namespace Engine {

SplineAnimate::SplineAnimate() { RequestUpdates(UpdateKind::Update); }

void SplineAnimate::Restart(bool autoplay) {
    _elapsed = 0.0f;
    _playing = autoplay;
    Evaluate();
}

void SplineAnimate::SetElapsedTime(float seconds) {
    _elapsed = seconds < 0.0f ? 0.0f : seconds;
    Evaluate();
}

float SplineAnimate::NormalizedTime() const {
    // SetDuration and Awake hold the duration at 0.001 or more, which keeps this division finite.
    const float runs = _elapsed / _duration;
    switch (_loopMode) {
    case SplineLoopMode::Once:
        return runs >= 1.0f ? 1.0f : runs;
    case SplineLoopMode::Loop:
        return runs - std::floor(runs);
    case SplineLoopMode::PingPong: {
        // One cycle is two runs, out and back: 1.5 runs give 0.5 on the way back, and 2.5 give 0.5
        // going out again.
        const float phase = std::fmod(runs, 2.0f);
        return phase <= 1.0f ? phase : 2.0f - phase;
    }
    }
    return 0.0f;
}

void SplineAnimate::Advance(float deltaTime) {
    if (!_playing)
        return;
    _elapsed += deltaTime > 0.0f ? deltaTime : 0.0f;
    if (_loopMode == SplineLoopMode::Once && _elapsed >= _duration) {
        // Pinning the time lets the Evaluate below land exactly on the end; Restart begins another
        // run.
        _elapsed = _duration;
        _playing = false;
    }
    Evaluate();
}

void SplineAnimate::Evaluate() {
    if (!_container || _container->IsDestroyed())
        return;
    Transform* transform = GetTransform();
    const float t = NormalizedTime();
    transform->SetPosition(_container->EvaluatePosition(t));
    if (_alignToTangent) {
        glm::vec3 forward = _container->EvaluateTangent(t);
        // The tangent points toward the spline's end, so it is flipped on the way back to face the
        // travel direction.
        if (_loopMode == SplineLoopMode::PingPong && std::fmod(_elapsed / _duration, 2.0f) > 1.0f)
            forward = -forward;
        // A zero tangent has no direction to normalize, so the rotation stays as it was.
        if (glm::length(forward) > 1e-6f)
            transform->SetRotation(Rotation::LookRotation(glm::normalize(forward)));
    }
}

void SplineAnimate::OnCopied(const CopyMap& map) { _container = map.MapAs(_container); }

void SplineAnimate::Update() {
    if (PlayerLoop* loop = PlayerLoop::Current())
        Advance(loop->DeltaTime());
}

} // namespace Engine
