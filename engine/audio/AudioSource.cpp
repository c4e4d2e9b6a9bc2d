/*
 * Tracks what a source is playing by its own clock and tells the current device when to start,
 * stop or change a voice. Play, Stop and SetTime set the state and start or stop the main voice,
 * while one-shots live in a fixed array of slots beside it. Tick then moves the time on, ends
 * finished clips and sends volume changes. Enabled sources share one static list, which the audio
 * system walks each frame, so a source that is not enabled does not advance.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

namespace {
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> list;
    return list;
}
} // namespace

const FieldList<AudioSource>& AudioSource::Fields() {
    static const FieldList<AudioSource> fields = FieldList<AudioSource>("AudioSource")
        .Field("_volume", &AudioSource::_volume)
        .Field("_mute", &AudioSource::_mute)
        .Field("_loop", &AudioSource::_loop)
        .Field("_playOnAwake", &AudioSource::_playOnAwake);
    return fields;
}

// Copies the settings but no play state or voice ids; with a shared id, stopping the copy would
// cut off the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), _clip(other._clip), _group(other._group), _volume(other._volume), _mute(other._mute),
      _loop(other._loop), _playOnAwake(other._playOnAwake) {}

AudioSource::~AudioSource() {
    std::erase(Sources(), this);
    StopVoice();
    StopOneShots();
}

void AudioSource::Awake() {
    if (_playOnAwake && _clip)
        Play();
}

void AudioSource::OnEnable() {
    auto& sources = Sources();
    if (std::find(sources.begin(), sources.end(), this) == sources.end())
        sources.push_back(this);
}

void AudioSource::OnDisable() {
    std::erase(Sources(), this);
    Stop();
    StopOneShots();
}

float AudioSource::EffectiveVolume() const {
    if (_mute)
        return 0.0f;
    return _volume * (_group ? _group->EffectiveVolume() : 1.0f);
}

// Stops the old voice first, since its id is about to be overwritten and nothing could stop it
// afterwards. Recording the sent volume spares the next PushVolume a needless call.
void AudioSource::StartVoice() {
    StopVoice();
    _sentVolume = EffectiveVolume();
    _voice = AudioSystem::Device().Play(_clip, _sentVolume, _loop, _time);
}

void AudioSource::StopVoice() {
    if (_voice != 0)
        AudioSystem::Device().Stop(_voice);
    _voice = 0;
}

void AudioSource::StopOneShots() {
    for (OneShot& shot : _oneShots) {
        if (shot.voice != 0)
            AudioSystem::Device().Stop(shot.voice);
        shot = OneShot{};
    }
}

void AudioSource::Play() {
    if (!_clip)
        return;
    _time = 0.0f;
    _playing = true;
    _paused = false;
    StartVoice();
}

void AudioSource::Stop() {
    StopVoice();
    _playing = false;
    _paused = false;
    _time = 0.0f;
}

// Acts on the main voice alone; one-shots keep sounding and counting down.
void AudioSource::Pause() {
    if (!_playing || _paused)
        return;
    _paused = true;
    AudioSystem::Device().SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused)
        return;
    _paused = false;
    AudioSystem::Device().SetPaused(_voice, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip)
        return;
    // Takes the first free slot. When all are busy, the one with the least time left gives way:
    // with 0.4, 0.1 and 0.3 seconds left, the 0.1 slot is replaced.
    OneShot* slot = &_oneShots[0];
    for (OneShot& shot : _oneShots) {
        if (shot.voice == 0) {
            slot = &shot;
            break;
        }
        if (shot.remaining < slot->remaining)
            slot = &shot;
    }
    if (slot->voice != 0)
        AudioSystem::Device().Stop(slot->voice);
    slot->voice = AudioSystem::Device().Play(clip, EffectiveVolume() * volumeScale, false, 0.0f);
    slot->remaining = clip->Length();
    slot->volumeScale = volumeScale;
}

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->Length() : 0.0f;
    _time = std::clamp(seconds, 0.0f, length);
    if (_playing) {
        // The device has no seek call, so the voice is started again at the new time. The new
        // voice starts unpaused, hence the second pause below.
        StartVoice();
        if (_paused)
            AudioSystem::Device().SetPaused(_voice, true);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    PushVolume();
}

void AudioSource::SetMute(bool value) {
    _mute = value;
    PushVolume();
}

void AudioSource::PushVolume() {
    const float volume = EffectiveVolume();
    // Tick calls this every frame, so an unchanged volume must cost no device calls.
    if (volume == _sentVolume)
        return;
    _sentVolume = volume;
    if (_voice != 0)
        AudioSystem::Device().SetVolume(_voice, volume);
    // Each one-shot keeps its own scale: a source at 0.8 in a group at 0.5 sends 0.4, and a
    // one-shot scaled by 0.5 gets 0.2.
    for (const OneShot& shot : _oneShots)
        if (shot.voice != 0)
            AudioSystem::Device().SetVolume(shot.voice, volume * shot.volumeScale);
}

int AudioSource::OneShotCount() const {
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(), [](const OneShot& s) { return s.voice != 0; }));
}

void AudioSource::Tick(float unscaledDeltaTime) {
    // The mixer group may have changed since the last frame.
    PushVolume();
    for (OneShot& shot : _oneShots)
        if (shot.voice != 0 && (shot.remaining -= unscaledDeltaTime) <= 0.0f)
            shot = OneShot{};
    if (!_playing || _paused || !_clip)
        return;
    _time += unscaledDeltaTime;
    const float length = _clip->Length();
    if (_time < length)
        return;
    // The device loops the voice itself, so just the clock wraps: 2.2 seconds into a 2 second clip
    // becomes 0.2. The length check keeps fmod from dividing by zero, which would give NaN.
    if (_loop && length > 0.0f) {
        _time = std::fmod(_time, length);
        return;
    }
    StopVoice();
    _playing = false;
    _time = 0.0f;
}

const std::vector<AudioSource*>& AudioSource::ActiveSources() { return Sources(); }

} // namespace Engine
