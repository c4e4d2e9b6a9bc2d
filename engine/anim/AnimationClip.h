#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// An event of a clip: at `time` seconds the animator calls `functionName` on the receivers of
/// its object (IAnimationEventReceiver), with the optional parameters.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;

    static const FieldList<AnimationEvent>& Fields();
};

/// An authored clip as the animator sees it: a name, a length, whether it loops, and its events
/// (kept sorted by time). Poses are the renderer's business and are not modelled here.
class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false) : _name(std::move(name)), _length(length), _loop(loop) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// Seconds; a clip of length 0 raises its events once when its state is entered.
    float Length() const { return _length; }
    void SetLength(float seconds) { _length = seconds < 0.0f ? 0.0f : seconds; }
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }

    /// Adds an event (times are clamped into 0..length).
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName) { AddEvent(AnimationEvent{time, std::move(functionName), {}, 0.0f, 0}); }
    const std::vector<AnimationEvent>& Events() const { return _events; }

private:
    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<AnimationEvent> _events;
};

} // namespace Engine
