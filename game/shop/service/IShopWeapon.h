#pragma once

#include <memory>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Shop {

/// Where the shop finds its weapon: the player's weapon of a catalogue type and that weapon's
/// stored upgrade level (the shop level). Main thread only.
class IShopWeapon {
public:
    virtual ~IShopWeapon() = default;
    /// The id of the player's weapon of `weaponType`, or null while the player owns none.
    virtual std::shared_ptr<World::WorldObjectId> GetWeaponByType(const World::WorldObjectId& weaponType) = 0;
    /// The weapon's stored level (replays its value), or null when the weapon has no upgrade.
    virtual const Engine::IReadOnlyReactiveProperty<int>* GetStoredLevel(const World::WorldObjectId& weaponId) = 0;
};

} // namespace Tarnvale::Shop
