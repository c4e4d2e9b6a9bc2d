#pragma once

#include <memory>

#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

/// The id an authored id asset names; null for an unset field.
inline const World::WorldObjectId* AuthoredId(const std::shared_ptr<World::WorldObjectIdAsset>& asset) {
    return asset && asset->Id() ? asset->Id().get() : nullptr;
}

inline const Consumables::ConsumablePersistenceId* AuthoredId(
    const std::shared_ptr<Consumables::ConsumablePersistenceIdAsset>& asset) {
    return asset && asset->Id() ? asset->Id().get() : nullptr;
}

} // namespace Tarnvale::Gameplay::Tutorial
