#pragma once

#include <map>
#include <memory>

#include "engine/audio/IAudioDevice.h"

namespace Engine {

/// A device that makes no sound and remembers its voices, so tests can see what plays.
class SilentAudioDevice : public IAudioDevice {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        float startTime = 0.0f;
    };

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, float startTime) override {
        const VoiceId id = ++_lastId;
        _voices[id] = Voice{clip, volume, loop, false, startTime};
        ++_playCount;
        return id;
    }
    void Stop(VoiceId voice) override { _voices.erase(voice); }
    void SetPaused(VoiceId voice, bool paused) override {
        if (auto it = _voices.find(voice); it != _voices.end())
            it->second.paused = paused;
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (auto it = _voices.find(voice); it != _voices.end())
            it->second.volume = volume;
    }
    std::string_view Name() const override { return "silent"; }

    /// The voices started and not stopped yet.
    const std::map<VoiceId, Voice>& Voices() const { return _voices; }
    /// The voice, or null when it was stopped or never started.
    const Voice* Find(VoiceId voice) const {
        auto it = _voices.find(voice);
        return it == _voices.end() ? nullptr : &it->second;
    }
    /// Every Play call so far.
    int PlayCount() const { return _playCount; }

private:
    std::map<VoiceId, Voice> _voices;
    VoiceId _lastId = 0;
    int _playCount = 0;
};

} // namespace Engine
