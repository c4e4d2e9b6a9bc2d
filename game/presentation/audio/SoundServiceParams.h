#pragma once

#include <memory>

namespace Engine {
class AudioMixerGroup;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Audio {

/// How the sound service makes its sources, held by its installer.
struct SoundServiceParams {
    /// The object that carries every audio source the service makes (outlives the service).
    Engine::Transform* CommonAudioSourceRoot = nullptr;
    /// The mixer group those sources output to (may be null: straight to the device).
    std::shared_ptr<Engine::AudioMixerGroup> DefaultAudioMixerGroup;
    /// Whether a sound id without a binding throws (NoSoundException) instead of warning.
    bool NoSoundException = false;
};

} // namespace Tarnvale::Gameplay::Audio
