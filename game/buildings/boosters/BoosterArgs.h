#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Buildings {

/// An installer record of a booster: its saved object in the shared storage (also its
/// rewarded-advert placement id) and its config record; the damage booster also names the weapon
/// type it boosts.
struct DamageBoosterArgs {
    std::shared_ptr<Persistence::PersistenceIdAsset> BoosterId;
    std::shared_ptr<World::WorldObjectIdAsset> WeaponTypeId;
    std::string ConfigId;

    static const Engine::FieldList<DamageBoosterArgs>& Fields();
};

struct SpeedUpBoosterArgs {
    std::shared_ptr<Persistence::PersistenceIdAsset> BoosterId;
    std::string ConfigId;

    static const Engine::FieldList<SpeedUpBoosterArgs>& Fields();
};

struct ShieldBoosterArgs {
    std::shared_ptr<Persistence::PersistenceIdAsset> BoosterId;
    std::string ConfigId;

    static const Engine::FieldList<ShieldBoosterArgs>& Fields();
};

/// The saved-object id of a record; the all-zero id when it names no asset.
inline Persistence::PersistenceId BoosterIdOf(const std::shared_ptr<Persistence::PersistenceIdAsset>& asset) {
    return asset ? asset->Id() : Persistence::PersistenceId();
}

} // namespace Tarnvale::Gameplay::Buildings
