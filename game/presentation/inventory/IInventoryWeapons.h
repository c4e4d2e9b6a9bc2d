#pragma once

#include <string>
#include <vector>

#include "game/services/ads/IInventoryWeapons.h"

namespace Tarnvale::Gameplay::Inventory {

/// A breakable kind of world object as the weapon info lists it.
struct InventoryWeaponItem {
    std::string Sprite;
    /// The names of the consumables it gives, in order; empty when it gives none.
    std::vector<std::string> RewardNames;
};

/// What the inventory reads of the player's weapon and what it breaks. Start-up implements it
/// over the player's inventory; it outlives every inventory object that holds it. Main thread.
class IInventoryWeapons : public Services::Ads::IInventoryWeapons {
public:
    /// The icon of `weaponId` at upgrade index `level` (0 is the first level); empty when unknown.
    virtual std::string GetWeaponLevelSprite(const std::string& weaponId, int level) const = 0;
    /// The breakable kinds that need exactly `weaponLevel` (or, with `includePreviousLevels`, at most it).
    virtual std::vector<InventoryWeaponItem> GetItemsByWeaponLevel(int weaponLevel, bool includePreviousLevels) const = 0;
};

} // namespace Tarnvale::Gameplay::Inventory
