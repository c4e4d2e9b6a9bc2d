/*
 * Keeps a clock in seconds and turns it into a frame index, which ShowFrame paints on the target
 * image. SetClip resets the clock and shows frame 0; Update then feeds real frame time to Advance
 * while playing. The playing and finished flags decide whether Advance does anything and whether
 * Play resumes or restarts. Clips are validated before use, because the playback code indexes
 * their frames without a check of its own.
 */
#include "engine/render/VideoPlayer.h"

#include <cmath>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiCodecs.h"
#include "engine/ui/Image.h"

namespace Engine {

const FieldList<VideoFrame>& VideoFrame::Fields() {
    static const FieldList<VideoFrame> fields =
        FieldList<VideoFrame>("VideoFrame").Field("_sprite", &VideoFrame::Sprite).Field("_color", &VideoFrame::Tint);
    return fields;
}

VideoClip::VideoClip(std::string clipName, float frameRate, std::vector<VideoFrame> frames)
    : _clipName(std::move(clipName)), _frameRate(frameRate), _frames(std::move(frames)) {
    Validate();
}

void VideoClip::Validate() const {
    // A clip without an asset name is reported by its clip name instead.
    const std::string name = Name().empty() ? "VideoClip '" + _clipName + "'" : Name();
    if (_clipName.empty())
        throw FormatException(name + ": expected a non-empty _clipName");
    // The negated test also rejects NaN, which compares false with everything; infinity needs the
    // second test.
    if (!(_frameRate > 0.0f) || !std::isfinite(_frameRate))
        throw FormatException(name + ": expected a _frameRate above 0");
    if (_frames.empty())
        throw FormatException(name + ": expected at least one frame in _frames");
}

const FieldList<VideoClip>& VideoClip::Fields() {
    static const FieldList<VideoClip> fields = FieldList<VideoClip>("VideoClip")
                                                   .Field("_clipName", &VideoClip::_clipName)
                                                   .Field("_frameRate", &VideoClip::_frameRate)
                                                   .Field("_frames", &VideoClip::_frames);
    return fields;
}

const FieldList<VideoPlayer>& VideoPlayer::Fields() {
    static const FieldList<VideoPlayer> fields = FieldList<VideoPlayer>("VideoPlayer")
                                                     .Field("_target", &VideoPlayer::_target)
                                                     .Field("_clips", &VideoPlayer::_library)
                                                     .Field("_playOnEnable", &VideoPlayer::_playOnEnable);
    return fields;
}

// The subject is not copied: a copy has its own listeners.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other), _target(other._target), _clip(other._clip), _library(other._library),
      _playOnEnable(other._playOnEnable) {}

// Validation comes before any change, so a clip that throws leaves the current one playing
// untouched.
void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    if (clip)
        clip->Validate();
    _clip = std::move(clip);
    _time = 0.0;
    _finished = false;
    _playing = false;
    // No real index is -1, so ShowFrame(0) repaints even when the old clip was also on frame 0.
    _frame = -1;
    ShowFrame(0);
    if (_clip && _playOnEnable && IsActiveAndEnabled())
        _playing = true;
}

// Null entries are skipped and the first match wins. With no match the current clip is dropped,
// which also hides the target.
bool VideoPlayer::SetClipByName(const std::string& clipName) {
    for (const std::shared_ptr<VideoClip>& clip : _library)
        if (clip && clip->ClipName() == clipName) {
            SetClip(clip);
            return true;
        }
    SetClip(nullptr);
    return false;
}

void VideoPlayer::Play() {
    if (!_clip)
        return;
    // Only a finished clip rewinds; after Pause the clock goes on from where it stopped.
    if (_finished) {
        _finished = false;
        _time = 0.0;
        ShowFrame(0);
    }
    _playing = true;
}

void VideoPlayer::Pause() { _playing = false; }

void VideoPlayer::OnEnable() {
    if (_clip && _playOnEnable)
        Play();
}

void VideoPlayer::Update() {
    if (!_playing)
        return;
    PlayerLoop* loop = PlayerLoop::CurrentOnMainThread();
    // Without a loop the step is 0, which Advance ignores.
    Advance(loop ? loop->UnscaledDeltaTime() : 0.0);
}

void VideoPlayer::Advance(double seconds) {
    if (!_playing || !_clip || seconds <= 0.0)
        return;
    _time += seconds;
    const int count = static_cast<int>(_clip->Frames().size());
    // At 10 frames per second with 3 frames, 0.25 s gives floor(2.5) = 2, the last frame; 0.35 s
    // gives 3, which is past the end. A long step jumps straight to its frame without showing
    // those between.
    const int index = static_cast<int>(std::floor(_time * _clip->FrameRate()));
    if (index >= count) {
        ShowFrame(count - 1);
        _time = _clip->Length();
        _playing = false;
        _finished = true;
        // Sent after the state is settled, so a listener that calls Play restarts the clip and one
        // that calls SetClip isn't overwritten.
        _loopPointReached.OnNext(Unit{});
        return;
    }
    ShowFrame(index);
}

// Touches the image only when the index changes. The index is recorded even without a target.
void VideoPlayer::ShowFrame(int index) {
    if (index == _frame)
        return;
    _frame = index;
    if (!_target)
        return;
    if (!_clip) {
        _target->GetGameObject()->SetActive(false);
        return;
    }
    const VideoFrame& frame = _clip->Frames()[static_cast<std::size_t>(index)];
    _target->GetGameObject()->SetActive(true);
    _target->SetSpriteName(frame.Sprite);
    _target->SetColor(frame.Tint);
}

} // namespace Engine
