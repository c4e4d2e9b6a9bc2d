#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/audio/SoundId.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class AudioSource;
}

namespace Tarnvale::Gameplay::Audio {

class SoundService;

/// A world object's looping sound on its own audio source: started at the object's run, stopped
/// at its clear. The level's music and effects switches do not mute it.
class PlaySoundComponent : public World::WorldObjectComponentBase {
public:
    PlaySoundComponent() = default;
    PlaySoundComponent(const PlaySoundComponent& other)
        : World::WorldObjectComponentBase(other), _audioSource(other._audioSource), _soundId(other._soundId) {}

    static const Engine::FieldList<PlaySoundComponent>& Fields();

protected:
    /// Resolves the SoundService through the flow; the source loops and does not play on awake.
    void OnInit() override;
    /// Plays the binding's clip at its volume (nothing for an unbound id).
    void OnRun() override;
    void OnClear() override;

private:
    Engine::AudioSource* _audioSource = nullptr;
    SoundId _soundId;
    std::shared_ptr<SoundService> _soundService;
};

} // namespace Tarnvale::Gameplay::Audio
