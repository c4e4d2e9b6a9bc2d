#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// The authored record of a level's resource offers: the config record, the saved object of the
/// pending offers, the take's effect and sound, and the popup's rewarded-advert id.
struct OneTimeResourceArgs {
    std::string ConfigId;
    std::shared_ptr<Persistence::PersistenceIdAsset> ResourceOneTimeId;
    Vfx::VfxId CollectVFXId;
    Audio::SoundId CollectSoundId;
    std::shared_ptr<Core::ScriptableIdAsset> RewardAdId;

    static const Engine::FieldList<OneTimeResourceArgs>& Fields();
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
