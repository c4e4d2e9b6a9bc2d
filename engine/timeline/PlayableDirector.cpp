/*
 * Runs a timeline against scene objects. Play binds each track of the asset to an object below the
 * director, and from then on every change of time ends in Evaluate, which poses the bound objects
 * and then raises Evaluated. Tick moves the time by a clock and applies the wrap mode at the end;
 * SetTime moves it directly. Stop puts back activation and camera states and drops the bindings.
 * Enabled directors sit in one shared list, which the timeline system walks each frame.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/CameraBlend.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/TimelineAsset.h"

namespace Engine {

template <>
struct Codec<DirectorWrapMode> {
    static constexpr FieldKind Kind = FieldKind::Other;
    // A value that is not a string is treated like an unknown name: it ends in ctx.Fail and `out`
    // is not assigned.
    static void Read(DirectorWrapMode& out, const Json& j, ReadContext& ctx) {
        const std::string text = j.is_string() ? j.get<std::string>() : std::string();
        if (text == "Hold")
            out = DirectorWrapMode::Hold;
        else if (text == "Loop")
            out = DirectorWrapMode::Loop;
        else if (text == "None")
            out = DirectorWrapMode::None;
        else
            ctx.Fail("expected one of Hold, Loop, None");
    }
    static void Write(const DirectorWrapMode& v, Json& j) {
        j = v == DirectorWrapMode::Hold ? "Hold" : v == DirectorWrapMode::Loop ? "Loop" : "None";
    }
};

template <>
struct Codec<DirectorUpdateMode> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(DirectorUpdateMode& out, const Json& j, ReadContext& ctx) {
        const std::string text = j.is_string() ? j.get<std::string>() : std::string();
        if (text == "GameTime")
            out = DirectorUpdateMode::GameTime;
        else if (text == "UnscaledGameTime")
            out = DirectorUpdateMode::UnscaledGameTime;
        else if (text == "Manual")
            out = DirectorUpdateMode::Manual;
        else
            ctx.Fail("expected one of GameTime, UnscaledGameTime, Manual");
    }
    static void Write(const DirectorUpdateMode& v, Json& j) {
        j = v == DirectorUpdateMode::GameTime ? "GameTime" : v == DirectorUpdateMode::UnscaledGameTime ? "UnscaledGameTime" : "Manual";
    }
};

namespace {
// Holds plain pointers and owns nothing: OnEnable adds a director, OnDisable and the destructor
// take it out.
std::vector<PlayableDirector*>& Directors() {
    static std::vector<PlayableDirector*> list;
    return list;
}
} // namespace

// Only authored settings are listed; time, play state and bindings are runtime state and stay out.
const FieldList<PlayableDirector>& PlayableDirector::Fields() {
    static const FieldList<PlayableDirector> fields = FieldList<PlayableDirector>("PlayableDirector")
        .Field("_duration", &PlayableDirector::_duration)
        .Field("_initialTime", &PlayableDirector::_initialTime)
        .Field("_speed", &PlayableDirector::_speed)
        .Field("_wrapMode", &PlayableDirector::_wrapMode)
        .Field("_updateMode", &PlayableDirector::_updateMode)
        .Field("_playOnAwake", &PlayableDirector::_playOnAwake)
        .Field("_asset", &PlayableDirector::_asset);
    return fields;
}

// Copies the authored settings only. Time, play state, bindings and handlers start at their
// defaults, because the bound pointers belong to the playback of `other`.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Component(other), _duration(other._duration), _initialTime(other._initialTime), _speed(other._speed),
      _wrapMode(other._wrapMode), _updateMode(other._updateMode), _playOnAwake(other._playOnAwake),
      _asset(other._asset) {}

// A query only: Play, SetTime and Tick limit the time by _duration, whatever this returns.
double PlayableDirector::AssetDuration() const { return _asset ? _asset->Duration() : _duration; }

void PlayableDirector::SetAsset(std::shared_ptr<TimelineAsset> asset) { _asset = std::move(asset); }

// Keeps a dangling pointer out of the shared list; erasing a director that is not listed does
// nothing.
PlayableDirector::~PlayableDirector() { std::erase(Directors(), this); }

void PlayableDirector::Awake() {
    if (_playOnAwake)
        Play();
}

// The search keeps each director in the list once; a duplicate would be ticked twice per frame.
void PlayableDirector::OnEnable() {
    auto& directors = Directors();
    if (std::find(directors.begin(), directors.end(), this) == directors.end())
        directors.push_back(this);
}

// Leaves the list before stopping, so Stopped handlers already see this director gone from
// ActiveDirectors.
void PlayableDirector::OnDisable() {
    std::erase(Directors(), this);
    if (_active)
        Stop();
}

// A negative length becomes 0, which keeps the 0.._duration range valid for std::clamp. The
// current time is not moved, even if it now lies past the end.
void PlayableDirector::SetDuration(double seconds) { _duration = std::max(0.0, seconds); }

// On a stopped director no track is set, but Evaluated is still raised; a later Play replaces this
// time with the initial time.
void PlayableDirector::SetTime(double seconds) {
    _time = std::clamp(seconds, 0.0, _duration);
    Evaluate();
}

// From stopped it rewinds to the initial time and binds the tracks; from paused it keeps both time
// and bindings. BindTracks may throw, and since it runs before _active is set, the director then
// stays stopped and Played is not raised.
void PlayableDirector::Play() {
    if (_active && _state == PlayState::Playing)
        return;
    if (!_active) {
        // With a duration of 10, an initial time of 12 starts at 10 and one of -1 starts at 0.
        _time = std::clamp(_initialTime, 0.0, _duration);
        BindTracks();
    }
    // Must be set before Evaluate, because EvaluateTracks returns at once while the director is
    // inactive.
    _active = true;
    _state = PlayState::Playing;
    Evaluate();
    _played.Raise(*this);
}

void PlayableDirector::Pause() {
    if (!_active || _state == PlayState::Paused)
        return;
    _state = PlayState::Paused;
    _paused.Raise(*this);
}

// Raises Played like Play does, but sets no tracks itself; the next Tick does that. A stopped
// director is left alone.
void PlayableDirector::Resume() {
    if (!_active || _state == PlayState::Playing)
        return;
    _state = PlayState::Playing;
    _played.Raise(*this);
}

// The state is cleared before objects are restored and handlers run, so a nested Stop from either
// returns at once.
void PlayableDirector::Stop() {
    if (!_active)
        return;
    _active = false;
    _state = PlayState::Paused;
    _time = 0.0;
    RestoreTracks();
    _stopped.Raise(*this);
}

// Tracks are set first, so handlers find the objects already posed for the time they receive.
void PlayableDirector::Evaluate() {
    EvaluateTracks();
    _evaluated.Raise(*this, _time);
}

namespace {

const char* KindName(TimelineTrackKind kind) {
    switch (kind) {
    case TimelineTrackKind::Activation:
        return "activation";
    case TimelineTrackKind::Transform:
        return "transform";
    case TimelineTrackKind::Animator:
        return "animator";
    case TimelineTrackKind::CameraShot:
        return "camera shot";
    }
    return "unknown";
}

// Half-open, so clips 0..2 and 2..4 never overlap: at time 2 only the second matches. A clip whose
// start equals its end matches no time.
bool InClip(const TimelineClip& clip, double time) { return time >= clip.Start && time < clip.End; }

} // namespace

// Resolves every track to its object and components up front and records the state Stop has to put
// back. It is all or nothing: one bad track clears the list and throws.
void PlayableDirector::BindTracks() {
    _tracks.clear();
    // Lies below 0 so that an animator clip starting at 0 counts as newly reached in the first
    // evaluation.
    _evaluatedTime = -1.0;
    if (!_asset)
        return;
    GameObject* root = GetGameObject();
    const auto& tracks = _asset->Tracks();
    _tracks.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TimelineTrack& track = tracks[i];
        auto fail = [&](const std::string& what) {
            _tracks.clear();
            throw InvalidOperationException("PlayableDirector '" + root->Name() + "': " + KindName(track.Kind) +
                                            " track " + std::to_string(i) + " of timeline '" + _asset->Name() +
                                            "' (target '" + track.Target + "'): " + what + ".");
        };
        Transform* target = track.Target.empty() ? root->GetTransform() : root->GetTransform()->Find(track.Target);
        if (!target)
            fail("no such object under the director");
        BoundTrack bound;
        // Points into the asset's own track list, which must not be resized while the binding is
        // in use.
        bound.Track = &track;
        bound.Object = target->GetGameObject();
        bound.TargetTransform = target;
        bound.WasActive = bound.Object->ActiveSelf();
        switch (track.Kind) {
        case TimelineTrackKind::Activation:
            break;
        case TimelineTrackKind::Transform:
            // EvaluateTracks reads the first and last key without checking, so an empty list has
            // to be refused here.
            if (track.Keys.empty())
                fail("no keys");
            // Parsed once here, so evaluation works with the enum value instead of comparing
            // names.
            if (!EaseFunctions::TryParse(track.Ease, bound.KeyEase))
                fail("unknown ease '" + track.Ease + "'");
            break;
        case TimelineTrackKind::Animator:
            bound.TargetAnimator = bound.Object->GetComponent<Animator>();
            if (!bound.TargetAnimator)
                fail("the object has no Animator");
            break;
        case TimelineTrackKind::CameraShot:
            bound.Camera = bound.Object->GetComponent<VirtualCamera>();
            if (!bound.Camera)
                fail("the object has no VirtualCamera");
            // For a camera track this field holds the component's enabled flag instead of the
            // object's activation; RestoreTracks reads it by track kind.
            bound.WasActive = bound.Camera->Enabled();
            break;
        }
        _tracks.push_back(bound);
    }
}

void PlayableDirector::EvaluateTracks() {
    if (!_active)
        return;
    const double time = _time;
    const double previous = _evaluatedTime;
    for (BoundTrack& bound : _tracks) {
        const TimelineTrack& track = *bound.Track;
        switch (track.Kind) {
        case TimelineTrackKind::Activation: {
            // Active if at least one clip covers the time; a track without clips keeps its object
            // inactive.
            bool active = false;
            for (const TimelineClip& clip : track.Clips)
                active = active || InClip(clip, time);
            if (bound.Object->ActiveSelf() != active)
                bound.Object->SetActive(active);
            break;
        }
        case TimelineTrackKind::Transform: {
            const auto& keys = track.Keys;
            // Ends as the index of the first key later than the time. With keys at 0, 2 and 4 and
            // time 3, `next` is 2, so the pose lies between the keys at 2 and 4 with t = 0.5
            // before easing.
            size_t next = 0;
            while (next < keys.size() && keys[next].Time <= time)
                ++next;
            glm::vec3 position;
            glm::quat rotation;
            // Before the first key its pose holds, and after the last key that one's pose holds.
            if (next == 0) {
                position = keys.front().Position;
                rotation = keys.front().Rotation;
            } else if (next == keys.size()) {
                position = keys.back().Position;
                rotation = keys.back().Rotation;
            } else {
                const TimelineKey& a = keys[next - 1];
                const TimelineKey& b = keys[next];
                const double span = b.Time - a.Time;
                const float t = span > 0.0 ? static_cast<float>((time - a.Time) / span) : 1.0f;
                const float eased = EaseFunctions::Evaluate(bound.KeyEase, std::clamp(t, 0.0f, 1.0f));
                position = glm::mix(a.Position, b.Position, eased);
                rotation = glm::slerp(a.Rotation, b.Rotation, eased);
            }
            bound.TargetTransform->SetLocalPosition(position);
            bound.TargetTransform->SetLocalRotation(rotation);
            break;
        }
        // With the previous evaluation at 0.9 and the time at 1.1, a clip starting at 1.0 acts;
        // evaluating again at 1.1 does not repeat it. A play that begins at 5 acts on all clips
        // starting from 0 to 5 at once, in list order.
        case TimelineTrackKind::Animator:
            // A clip acts once, when the time reaches its start going forward.
            for (const TimelineClip& clip : track.Clips)
                if (clip.Start <= time && clip.Start > previous) {
                    if (!clip.State.empty())
                        bound.TargetAnimator->Play(clip.State);
                    else if (!clip.Trigger.empty())
                        bound.TargetAnimator->SetTrigger(clip.Trigger);
                    else if (!clip.Bool.empty())
                        bound.TargetAnimator->SetBool(clip.Bool, clip.BoolValue);
                }
            break;
        case TimelineTrackKind::CameraShot: {
            // Where clips overlap, the last one in the list wins.
            const TimelineClip* live = nullptr;
            for (const TimelineClip& clip : track.Clips)
                if (InClip(clip, time))
                    live = &clip;
            // The blend is set before the camera is enabled, and only when it goes live. A clip
            // that follows another without a gap finds the camera enabled, so its EaseIn is not
            // applied.
            if (live && !bound.Camera->Enabled()) {
                CameraBlendDefinition blendIn;
                blendIn.Style = live->EaseIn > 0.0f ? CameraBlendStyle::EaseInOut : CameraBlendStyle::Cut;
                blendIn.Time = live->EaseIn;
                bound.Camera->SetBlendIn(blendIn);
            }
            if (bound.Camera->Enabled() != (live != nullptr))
                bound.Camera->SetEnabled(live != nullptr);
            break;
        }
        }
    }
    _evaluatedTime = time;
}

// Only activation and camera tracks are put back; transforms and animators stay as the timeline
// left them.
void PlayableDirector::RestoreTracks() {
    for (BoundTrack& bound : _tracks) {
        if (bound.Track->Kind == TimelineTrackKind::Activation && bound.Object->ActiveSelf() != bound.WasActive)
            bound.Object->SetActive(bound.WasActive);
        if (bound.Track->Kind == TimelineTrackKind::CameraShot && bound.Camera->Enabled() != bound.WasActive)
            bound.Camera->SetEnabled(bound.WasActive);
    }
    _tracks.clear();
    _evaluatedTime = -1.0;
}

void PlayableDirector::Tick(float deltaTime, float unscaledDeltaTime) {
    if (!_active || _state != PlayState::Playing || _updateMode == DirectorUpdateMode::Manual)
        return;
    const double delta = _updateMode == DirectorUpdateMode::UnscaledGameTime ? unscaledDeltaTime : deltaTime;
    // A delta of 0.02 at speed 2 advances 0.04 seconds; a negative speed runs backwards.
    _time += delta * _speed;
    if (_time >= _duration) {
        switch (_wrapMode) {
        case DirectorWrapMode::Hold:
            _time = _duration;
            break;
        case DirectorWrapMode::Loop:
            // Keeps the overshoot: with a duration of 10, time 10.3 becomes 0.3. Zero length is
            // handled apart because fmod by 0 gives NaN.
            _time = _duration > 0.0 ? std::fmod(_time, _duration) : 0.0;
            break;
        case DirectorWrapMode::None:
            _time = _duration;
            // Shows the final frame before Stop rewinds to 0; returning then avoids a second
            // evaluation.
            Evaluate();
            Stop();
            return;
        }
    }
    // Running backwards ends at 0 and stays there, still playing; the wrap mode applies only at
    // the far end.
    if (_time < 0.0)
        _time = 0.0;
    Evaluate();
}

const std::vector<PlayableDirector*>& PlayableDirector::ActiveDirectors() { return Directors(); }

} // namespace Engine
