#pragma once

#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class SplineContainer;

enum class SplineLoopMode {
    Once,     ///< stops at the end
    Loop,     ///< starts again from the beginning
    PingPong, ///< runs back and forth
};

/// Moves its object along a SplineContainer's spline over `Duration` seconds. While playing it
/// advances at every Update by the frame loop's scaled delta (Advance for a hand-driven step)
/// and sets the object's world position, and, with AlignToTangent, turns its forward along the
/// curve. A missing container leaves the object where it is.
class SplineAnimate : public Component {
public:
    SplineAnimate();
    /// The authored fields (AnimRegistration.cpp): "_container", "_duration" (at least 0.001
    /// seconds), "_loopMode", "_alignToTangent", "_playing" (plays from the first update).
    static const FieldList<SplineAnimate>& Fields();

    SplineContainer* Container() const { return _container; }
    void SetContainer(SplineContainer* container) { _container = container; }
    float Duration() const { return _duration; }
    /// Seconds for one run (values below 0.001 count as 0.001).
    void SetDuration(float seconds) { _duration = seconds < 0.001f ? 0.001f : seconds; }
    SplineLoopMode LoopMode() const { return _loopMode; }
    void SetLoopMode(SplineLoopMode mode) { _loopMode = mode; }
    bool AlignToTangent() const { return _alignToTangent; }
    void SetAlignToTangent(bool align) { _alignToTangent = align; }

    void Play() { _playing = true; }
    void Pause() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    /// Back to the start; plays on when `autoplay`.
    void Restart(bool autoplay);
    float ElapsedTime() const { return _elapsed; }
    /// Jumps to `seconds` and places the object there.
    void SetElapsedTime(float seconds);
    /// Where on the spline the object is (0..1), after the loop mode.
    float NormalizedTime() const;

    /// Advances by `deltaTime` while playing and places the object.
    void Advance(float deltaTime);
    /// Places the object for the current time.
    void Evaluate();

    void OnCopied(const CopyMap& map) override;

protected:
    /// Applies the setter's floor to an authored duration.
    void Awake() override { SetDuration(_duration); }
    void Update() override;

private:
    SplineContainer* _container = nullptr;
    float _duration = 1.0f;
    SplineLoopMode _loopMode = SplineLoopMode::Loop;
    bool _alignToTangent = false;
    bool _playing = false;
    float _elapsed = 0.0f;
};

} // namespace Engine
