#pragma once

#include <memory>
#include <vector>

#include "engine/platform/Callbacks.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Animator;
class GameObject;
class TimelineAsset;
struct TimelineTrack;
class Transform;
class VirtualCamera;

/// Whether a director's time is running.
enum class PlayState { Paused, Playing };

/// What a director does at the end of its duration.
enum class DirectorWrapMode {
    Hold, ///< stays on the last frame, still playing, until stopped
    Loop, ///< starts over
    None, ///< stops (time back to 0, Stopped raised)
};

/// Which clock drives a director.
enum class DirectorUpdateMode {
    GameTime,         ///< scaled time: stands still at time scale 0
    UnscaledGameTime, ///< unscaled time: runs during a pause
    Manual,           ///< only Evaluate / SetTime move it
};

/// Plays a timeline of `Duration` seconds (a cutscene). The timeline system advances every
/// playing director each frame at the Update timing by its clock's delta times `Speed`, and
/// raises Evaluated with the new time, where tracks set their objects.
///
/// With a TimelineAsset its tracks are bound by object path under the director's object when it
/// starts playing (a track that cannot be bound fails Play, naming it) and set at the director's
/// time after every advance and on SetTime/Evaluate, so scrubbing gives the pose playing gives;
/// Stop puts back the activation and cameras the tracks changed. Evaluating allocates nothing.
///
/// Play starts from the current time (from Initial Time when stopped) and raises Played; Pause
/// keeps the time and raises Paused; Stop rewinds to 0 and raises Stopped. Disabling the
/// component stops it. Handlers are owned by whoever adds them; they remove them by id.
class PlayableDirector : public Component {
public:
    PlayableDirector() = default;
    PlayableDirector(const PlayableDirector& other);
    ~PlayableDirector() override;

    double Duration() const { return _duration; }
    /// The asset's own length; the director's Duration when it has none.
    double AssetDuration() const;
    const std::shared_ptr<TimelineAsset>& Asset() const { return _asset; }
    /// Takes effect at the next Play from stopped.
    void SetAsset(std::shared_ptr<TimelineAsset> asset);
    /// At least 0.
    void SetDuration(double seconds);
    /// Seconds into the timeline.
    double Time() const { return _time; }
    /// Moves the time (clamped to 0..Duration) and evaluates there.
    void SetTime(double seconds);
    double InitialTime() const { return _initialTime; }
    void SetInitialTime(double seconds) { _initialTime = seconds; }
    /// Multiplies the clock's delta (1 = real speed; 0 holds).
    double Speed() const { return _speed; }
    void SetSpeed(double speed) { _speed = speed; }
    DirectorWrapMode ExtrapolationMode() const { return _wrapMode; }
    void SetExtrapolationMode(DirectorWrapMode mode) { _wrapMode = mode; }
    DirectorUpdateMode TimeUpdateMode() const { return _updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { _updateMode = mode; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    PlayState State() const { return _state; }
    /// True between Play and Stop (also while paused).
    bool IsActive() const { return _active; }

    void Play();
    void Pause();
    /// Continues a paused director.
    void Resume();
    void Stop();
    /// Raises Evaluated at the current time without advancing.
    void Evaluate();
    /// Advances by one frame of the given deltas (the timeline system calls it).
    void Tick(float deltaTime, float unscaledDeltaTime);

    Callbacks<PlayableDirector&>& Played() { return _played; }
    Callbacks<PlayableDirector&>& Paused() { return _paused; }
    Callbacks<PlayableDirector&>& Stopped() { return _stopped; }
    /// Raised with the time after each advance or Evaluate.
    Callbacks<PlayableDirector&, double>& Evaluated() { return _evaluated; }

    static const std::vector<PlayableDirector*>& ActiveDirectors();
    static const FieldList<PlayableDirector>& Fields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// One track and what it drives, found when playing starts.
    struct BoundTrack {
        const TimelineTrack* Track = nullptr;
        GameObject* Object = nullptr;
        Transform* TargetTransform = nullptr;
        Animator* TargetAnimator = nullptr;
        VirtualCamera* Camera = nullptr;
        bool WasActive = false;
        Ease KeyEase = Ease::Linear;
    };
    void BindTracks();
    void EvaluateTracks();
    void RestoreTracks();

    double _duration = 1.0;
    double _initialTime = 0.0;
    double _speed = 1.0;
    DirectorWrapMode _wrapMode = DirectorWrapMode::Hold;
    DirectorUpdateMode _updateMode = DirectorUpdateMode::GameTime;
    bool _playOnAwake = false;
    std::shared_ptr<TimelineAsset> _asset;
    std::vector<BoundTrack> _tracks;
    /// The time tracks were last set at; below 0 before the first evaluation of a play.
    double _evaluatedTime = -1.0;

    double _time = 0.0;
    PlayState _state = PlayState::Paused;
    bool _active = false;
    Callbacks<PlayableDirector&> _played;
    Callbacks<PlayableDirector&> _paused;
    Callbacks<PlayableDirector&> _stopped;
    Callbacks<PlayableDirector&, double> _evaluated;
};

} // namespace Engine
