#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace Engine {

/// A device that makes no sound and remembers its voices, so tests can see what plays. Like a
/// real device's channels, a stopped voice's place is kept for the next one: a game that plays
/// one-shots on every hit allocates nothing here once warm.
class SilentAudioDevice : public IAudioDevice {
public:
    SilentAudioDevice() { _spare.reserve(kSpareVoices); }

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        float startTime = 0.0f;
    };

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, float startTime) override {
        const VoiceId id = ++_lastId;
        if (_spare.empty()) {
            _voices[id] = Voice{clip, volume, loop, false, startTime};
        } else {
            auto node = std::move(_spare.back());
            _spare.pop_back();
            node.key() = id;
            node.mapped() = Voice{clip, volume, loop, false, startTime};
            _voices.insert(std::move(node));
        }
        ++_playCount;
        return id;
    }
    void Stop(VoiceId voice) override {
        auto node = _voices.extract(voice);
        if (node.empty())
            return;
        node.mapped().clip.reset();
        if (_spare.size() < kSpareVoices)
            _spare.push_back(std::move(node));
    }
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
    static constexpr size_t kSpareVoices = 64;

    std::map<VoiceId, Voice> _voices;
    std::vector<std::map<VoiceId, Voice>::node_type> _spare;
    VoiceId _lastId = 0;
    int _playCount = 0;
};

} // namespace Engine
