#pragma once

#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/audio/SoundBinding.h"
#include "game/presentation/audio/SoundId.h"

namespace Engine {
class ReadContext;
}

namespace Tarnvale::Gameplay::Audio {

/// A level's sound table ("type": "SoundsData"): the bindings of its sound ids, its main and
/// combat music and the fade time between them. Either music id may be empty.
class SoundsData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "SoundsData";

    SoundsData() = default;
    /// A table made in code (tests).
    SoundsData(SoundId mainMusic, SoundId angryMusic, float transitDuration, std::vector<SoundBinding> sounds);

    const SoundId& MainMusicSoundId() const { return _mainMusicSoundId; }
    const SoundId& AngryMusicSoundId() const { return _angryMusicSoundId; }
    /// Seconds of each fade of the combat-music switch.
    float TransitDuration() const { return _transitDuration; }
    const std::vector<SoundBinding>& Sounds() const { return _sounds; }
    /// The first binding of `id`, or null. Allocates nothing.
    const SoundBinding* GetSound(const SoundId& id) const;

    /// Names unnamed rows after their ids (the content reader calls it).
    void AfterRead(Engine::ReadContext& ctx);

    static const Engine::FieldList<SoundsData>& Fields();

private:
    SoundId _mainMusicSoundId;
    SoundId _angryMusicSoundId;
    float _transitDuration = 1.0f;
    std::vector<SoundBinding> _sounds;
};

} // namespace Tarnvale::Gameplay::Audio
