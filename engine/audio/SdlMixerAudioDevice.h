#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioDevice.h"

struct Mix_Chunk;

namespace Engine {

/// The sound card through SDL_mixer: one mixer channel per voice (32 channels). When no real
/// device opens (no sound server, CI), it opens SDL's dummy driver instead, so the game runs the
/// same with or without sound. A voice that finds every channel busy is dropped silently.
class SdlMixerAudioDevice : public IAudioDevice {
public:
    static constexpr int ChannelCount = 32;

    /// Opens the device; falls back to the dummy driver. Returns null (and logs) when even that fails.
    static std::unique_ptr<SdlMixerAudioDevice> Open();
    ~SdlMixerAudioDevice() override;

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, float startTime) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    std::string_view Name() const override { return _name; }

private:
    struct ChunkEntry {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        VoiceId voice = 0;
        Mix_Chunk* offsetChunk = nullptr; // a chunk made for a start time other than 0
    };

    explicit SdlMixerAudioDevice(std::string name);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int ChannelOf(VoiceId voice) const;
    void ReleaseOffsetChunk(int channel);

    std::string _name;
    std::unordered_map<const AudioClip*, ChunkEntry> _chunks;
    std::vector<Channel> _channels;
    VoiceId _lastId = 0;
};

} // namespace Engine
