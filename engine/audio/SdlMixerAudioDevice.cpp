/*
 * Plays clips through SDL_mixer by mapping voice ids to mixer channels. Play wraps the clip's
 * samples in a chunk without copying them, lets the mixer pick a free channel and records the new
 * id there. The other calls look the id up and do nothing when no channel holds it, which covers
 * dropped voices and channels since taken by another sound. Chunks for whole clips are cached
 * until the device is destroyed; those for a later start belong to their channel.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr int kChunkSize = 1024;

bool OpenMixer() {
    return Mix_OpenAudio(AudioClip::Frequency, AUDIO_S16SYS, AudioClip::Channels, kChunkSize) == 0;
}

// Rounds to the nearest mixer step out of 128: 0.7 gives 89.6, plus 0.5 is 90.1, so 90.
int ToMixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

} // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenMixer()) {
        Log::Warning("Audio: no sound device ({}); using the dummy driver", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The hint, not SDL_AudioInit: the mixer initialises the subsystem again on its own.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenMixer()) {
            Log::Error("Audio: the dummy driver failed too ({}); sound is off", SDL_GetError());
            return nullptr;
        }
    }
    Mix_AllocateChannels(ChannelCount);
    const char* driver = SDL_GetCurrentAudioDriver();
    auto device = std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(std::string("sdl:") + (driver ? driver : "?")));
    Log::Info("Audio: {}", device->Name());
    return device;
}

SdlMixerAudioDevice::SdlMixerAudioDevice(std::string name) : _name(std::move(name)), _channels(ChannelCount) {}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    // Playback halts before chunks are freed, and chunks are freed before the mixer closes,
    // because the mixer reads from them while it plays.
    Mix_HaltChannel(-1);
    for (int i = 0; i < ChannelCount; ++i)
        ReleaseOffsetChunk(i);
    for (auto& [clip, entry] : _chunks)
        Mix_FreeChunk(entry.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // Keyed by address, which is sound because the entry owns the clip: no other clip can take
    // that address while it is cached.
    auto it = _chunks.find(clip.get());
    if (it != _chunks.end())
        return it->second.chunk;
    // The chunk points into the clip's samples; the cache keeps the clip alive with it.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->Samples().data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->Samples().size() * sizeof(int16_t)));
    if (chunk)
        _chunks[clip.get()] = ChunkEntry{clip, chunk};
    return chunk;
}

int SdlMixerAudioDevice::ChannelOf(VoiceId voice) const {
    for (int i = 0; i < ChannelCount; ++i)
        if (_channels[size_t(i)].voice == voice)
            return i;
    return -1;
}

void SdlMixerAudioDevice::ReleaseOffsetChunk(int channel) {
    Channel& c = _channels[size_t(channel)];
    if (c.offsetChunk) {
        Mix_FreeChunk(c.offsetChunk);
        c.offsetChunk = nullptr;
    }
}

IAudioDevice::VoiceId SdlMixerAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                                float startTime) {
    // Nothing will sound, but the caller still gets a fresh non-zero id. Leaving early also keeps
    // the clamp below valid, as an empty clip would give it an upper bound of -1.
    if (!clip || clip->FrameCount() == 0)
        return ++_lastId;
    Mix_Chunk* chunk = ChunkFor(clip);
    Mix_Chunk* offsetChunk = nullptr;
    const int startFrame = std::clamp(static_cast<int>(startTime * AudioClip::Frequency), 0, clip->FrameCount() - 1);
    // The mixer repeats a whole chunk, so a looped tail would never return to the clip's start;
    // loops use the full chunk. Samples are interleaved in pairs: starting at frame 250 of 1000
    // skips 500 samples and leaves 3000 bytes.
    if (startFrame > 0 && !loop) {
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->Samples().data() + size_t(startFrame) * 2));
        offsetChunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>((clip->FrameCount() - startFrame) * 2 * sizeof(int16_t)));
    }
    Mix_Chunk* toPlay = offsetChunk ? offsetChunk : chunk;
    const VoiceId id = ++_lastId;
    const int channel = toPlay ? Mix_PlayChannel(-1, toPlay, loop ? -1 : 0) : -1;
    if (channel < 0 || channel >= ChannelCount) {
        if (offsetChunk)
            Mix_FreeChunk(offsetChunk);
        return id;
    }
    // A voice that ended by itself leaves its offset chunk behind, so it is freed here before the
    // record is overwritten and the pointer lost.
    ReleaseOffsetChunk(channel);
    _channels[size_t(channel)] = Channel{id, offsetChunk};
    Mix_Volume(channel, ToMixVolume(volume));
    return id;
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    ReleaseOffsetChunk(channel);
    // Clearing the id makes later calls for this voice find no channel.
    _channels[size_t(channel)].voice = 0;
}

void SdlMixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
    const int channel = ChannelOf(voice);
    if (channel < 0)
        return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlMixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_Volume(channel, ToMixVolume(volume));
}

} // namespace Engine
