#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// What a track drives on its bound object.
enum class TimelineTrackKind {
    Activation, ///< the object is active during its clips
    Transform,  ///< keyed local position and rotation
    Animator,   ///< at a clip's start: a state, a trigger or a bool
    CameraShot, ///< the virtual camera is live during its clips
};

/// A stretch of a track. Animator clips act once at `Start`; camera shots blend in over `EaseIn`
/// seconds; `End` is exclusive.
struct TimelineClip {
    double Start = 0.0;
    double End = 0.0;
    float EaseIn = 0.0f;
    /// Animator clips: the state to play, else the trigger to set, else the bool to set.
    std::string State;
    std::string Trigger;
    std::string Bool;
    bool BoolValue = true;

    static const FieldList<TimelineClip>& Fields();
};

/// A pose of a transform track at a time, in the parent's space (rotation authored as Euler degrees).
struct TimelineKey {
    double Time = 0.0;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    static const FieldList<TimelineKey>& Fields();
};

/// One track, bound by `Target`: an object path under the director's object ("" is the
/// director's own object).
struct TimelineTrack {
    TimelineTrackKind Kind = TimelineTrackKind::Activation;
    std::string Target;
    std::vector<TimelineClip> Clips;
    /// Transform tracks: keys in time order; `Ease` ("Linear", "InOutSine", ...) between two keys.
    std::vector<TimelineKey> Keys;
    std::string Ease = "Linear";

    static const FieldList<TimelineTrack>& Fields();
};

/// A cutscene's tracks and its own length ("type": "TimelineAsset" in content/data/timelines/).
class TimelineAsset : public DataAsset {
public:
    static constexpr const char* kAssetTypeName = "TimelineAsset";

    double Duration() const { return _duration; }
    const std::vector<TimelineTrack>& Tracks() const { return _tracks; }

    /// Authoring, for assets built by code.
    void SetDuration(double seconds) { _duration = seconds; }
    std::vector<TimelineTrack>& EditTracks() { return _tracks; }

    static const FieldList<TimelineAsset>& Fields();

private:
    double _duration = 0.0;
    std::vector<TimelineTrack> _tracks;
};

} // namespace Engine
