#pragma once

#include <memory>
#include <string_view>

namespace Engine {

class AudioClip;

/// Where sounds go: the SDL_mixer device in the window, a silent one in tests and headless runs.
/// A voice is one playing clip; ids are never 0 and never reused while the device lives. The
/// sources keep the play state themselves (time, end of a clip); the device only makes the sound,
/// so a voice whose clip ended on the device may still be stopped or changed without harm.
class IAudioDevice {
public:
    using VoiceId = int;

    virtual ~IAudioDevice() = default;
    /// Starts `clip` at `volume` (0..1), from `startTime` seconds, looping or once.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, float startTime) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// A short name for the log ("silent", "sdl:pulseaudio", "sdl:dummy").
    virtual std::string_view Name() const = 0;
};

} // namespace Engine
