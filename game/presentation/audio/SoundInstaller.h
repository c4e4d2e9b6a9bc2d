#pragma once

#include <memory>
#include <string>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class AudioMixerGroup;
class GameObject;
} // namespace Engine

namespace Tarnvale::Gameplay::Audio {

/// The level's mixer: Master, with Music and Effects under it.
struct SoundMixer {
    std::shared_ptr<Engine::AudioMixerGroup> Master;
    std::shared_ptr<Engine::AudioMixerGroup> Music;
    std::shared_ptr<Engine::AudioMixerGroup> Effects;
};

/// Level object scope: the level's mixer (bound as SoundMixer) and the SoundService (under its
/// own type, SoundServiceBase and IDisposable) with the authored params: the object that carries
/// the sources (`_commonAudioSourceRoot`, this object when unset), the mixer group they output to
/// (`_defaultAudioMixerGroup`: "Master", "Music" or "Effects") and `_noSoundException`.
class SoundInstaller : public Engine::ComponentInstaller {
public:
    SoundInstaller() = default;
    SoundInstaller(const SoundInstaller&) = default;

    /// Throws InvalidOperationException naming this object for an unknown mixer group name.
    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<SoundInstaller>& Fields();

private:
    Engine::GameObject* _commonAudioSourceRoot = nullptr;
    std::string _defaultAudioMixerGroup = "Master";
    bool _noSoundException = false;
};

} // namespace Tarnvale::Gameplay::Audio
