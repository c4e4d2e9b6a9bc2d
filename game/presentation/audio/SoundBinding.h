#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/audio/AudioSourceType.h"
#include "game/presentation/audio/SoundId.h"

namespace Engine {
class AudioClip;
class AudioClipData;
} // namespace Engine

namespace Tarnvale::Gameplay::Audio {

/// One row of a sound table: the clips of a sound id and how they play.
class SoundBinding {
public:
    static constexpr float kDefaultVolume = 1.0f;
    /// What the table strips from an id's name to make a row's default display name.
    static constexpr const char* kIdNamePrefix = "Data_Sounds_Id_";

    SoundBinding() = default;
    /// A row made in code (tests).
    SoundBinding(SoundId id, AudioSourceType type, bool loop, float volume,
                 std::vector<std::shared_ptr<Engine::AudioClipData>> clips);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const SoundId& Id() const { return _id; }
    AudioSourceType CommonSourceType() const { return _commonSourceType; }
    bool Loop() const { return _loop; }
    float Volume() const { return _volume; }
    /// One of the clips, chosen uniformly; null when there are none.
    std::shared_ptr<Engine::AudioClip> GetClip() const;

    static const Engine::FieldList<SoundBinding>& Fields();

private:
    std::string _name;
    SoundId _id;
    AudioSourceType _commonSourceType = AudioSourceType::OneShot;
    bool _loop = false;
    float _volume = kDefaultVolume;
    std::vector<std::shared_ptr<Engine::AudioClipData>> _clips;
    // Seeded the same for every row, so a run picks the same clips each time.
    mutable std::minstd_rand _random{20261227u};
};

} // namespace Tarnvale::Gameplay::Audio
