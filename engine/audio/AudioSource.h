#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/IAudioDevice.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;

/// Plays a clip on the current audio device (AudioSystem::Device). The source keeps the play
/// state itself: Time advances with unscaled time while playing; a clip that is not looping
/// stops at its end. Volume reaching the device = volume x mute x the mixer group's effective
/// volume, re-sent when any of them changes. One-shots play beside the main clip (up to
/// MaxOneShots at once; the oldest gives way) and do not count for IsPlaying.
/// Disabling the component or deactivating its object stops it.
class AudioSource : public Component {
public:
    static constexpr int MaxOneShots = 8;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return _group; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) { _group = std::move(group); }

    /// Starts the clip from the start (restarting it when playing). Without a clip, nothing plays.
    void Play();
    /// Stops and rewinds.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once at volume x `volumeScale`, beside the main clip.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    /// Playing and not paused.
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }
    /// Seconds into the clip.
    float Time() const { return _time; }
    /// Moves the play position (clamped to the clip); a playing clip restarts there.
    void SetTime(float seconds);
    float Volume() const { return _volume; }
    /// 0..1 (clamped).
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool value);
    bool Loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    /// The volume the device gets.
    float EffectiveVolume() const;
    /// One-shots still sounding.
    int OneShotCount() const;
    /// The device voice of the main clip (0 when none).
    IAudioDevice::VoiceId Voice() const { return _voice; }

    /// Advances the play state by `unscaledDeltaTime` (the audio system calls it each frame).
    void Tick(float unscaledDeltaTime);

    static const std::vector<AudioSource*>& ActiveSources();
    static const FieldList<AudioSource>& Fields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        IAudioDevice::VoiceId voice = 0;
        float remaining = 0.0f;
        float volumeScale = 1.0f;
    };

    void StartVoice();
    void StopVoice();
    void StopOneShots();
    void PushVolume();

    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _group;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    float _sentVolume = -1.0f;
    IAudioDevice::VoiceId _voice = 0;
    std::array<OneShot, MaxOneShots> _oneShots{};
};

} // namespace Engine
