#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

class Image;

/// One frame of a clip: a sprite (may be empty: a plain box) tinted by a colour.
struct VideoFrame {
    std::string Sprite;
    Color Tint = Color::White();
    static const FieldList<VideoFrame>& Fields();
};

/// A short clip ("type": "VideoClip"): frames shown one after another at a fixed rate. A clip
/// without frames or with a rate of 0 or less fails the read naming the asset.
class VideoClip : public DataAsset {
public:
    VideoClip() = default;
    /// A clip made in code (tests, tools); throws as the read does.
    VideoClip(std::string clipName, float frameRate, std::vector<VideoFrame> frames);

    /// The name finds and screens ask for.
    const std::string& ClipName() const { return _clipName; }
    float FrameRate() const { return _frameRate; }
    const std::vector<VideoFrame>& Frames() const { return _frames; }
    /// Seconds from the first frame's start to the last frame's end.
    float Length() const { return static_cast<float>(_frames.size()) / _frameRate; }
    void Validate() const;

    static const FieldList<VideoClip>& Fields();

private:
    std::string _clipName;
    float _frameRate = 0.0f;
    std::vector<VideoFrame> _frames;
};

/// Plays a clip into a target image in real time: enabled with a clip (and play on enable set),
/// it starts from the first frame; at the last frame's end it stops there and reports the end once.
/// Play after the end starts again from the first frame. Main thread; allocates nothing per frame.
class VideoPlayer : public Component {
public:
    VideoPlayer() { RequestUpdates(UpdateKind::Update); }
    VideoPlayer(const VideoPlayer& other);

    /// The clip to play, shown at its first frame. With play on enable it plays at once while
    /// the player is active and enabled (else from the next enable). Null shows nothing.
    void SetClip(std::shared_ptr<const VideoClip> clip);
    /// Picks the clip of that name from the player's library; false (and no clip) when none has it.
    bool SetClipByName(const std::string& clipName);
    const std::shared_ptr<const VideoClip>& Clip() const { return _clip; }
    void Play();
    void Pause();
    bool IsPlaying() const { return _playing; }
    /// True from reaching the end until the next Play or clip.
    bool IsFinished() const { return _finished; }
    int FrameIndex() const { return _frame; }
    double Time() const { return _time; }
    /// Emits once each time the clip reaches its end.
    Observable<Unit> OnLoopPointReachedAsObservable() const { return _loopPointReached.AsObservable(); }

    Image* Target() const { return _target; }
    void SetTarget(Image* target) { _target = target; }
    bool PlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool value) { _playOnEnable = value; }
    void SetLibrary(std::vector<std::shared_ptr<VideoClip>> clips) { _library = std::move(clips); }
    /// Advances by `seconds` (Update uses the frame's real duration).
    void Advance(double seconds);

    static const FieldList<VideoPlayer>& Fields();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowFrame(int index);

    Image* _target = nullptr;
    std::shared_ptr<const VideoClip> _clip;
    std::vector<std::shared_ptr<VideoClip>> _library;
    bool _playOnEnable = true;
    bool _playing = false;
    bool _finished = false;
    int _frame = -1;
    double _time = 0.0;
    Subject<Unit> _loopPointReached;
};

} // namespace Engine
