#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/presentation/inventory/IInventoryWeapons.h"

namespace Tarnvale::World {
class WorldObjectId;
}
namespace Tarnvale::Gameplay::Combat {
class PlayerInventoryService;
class WeaponsData;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Startup {

/// The inventory's, the HUD's and the interstitial's read of the player's weapon over the level's
/// player inventory and weapons catalogue. A weapon type is named by its id text; a weapon by its
/// catalogue name. The level is the weapon's saved upgrade level, so a raise (and a reload) shows at
/// once. Level object scope; main thread only.
class InventoryWeapons final : public Gameplay::Inventory::IInventoryWeapons {
public:
    /// `catalogue` may be null: then there is no inventory weapon type and no weapon is known.
    InventoryWeapons(std::shared_ptr<Gameplay::Combat::PlayerInventoryService> inventory,
                     std::shared_ptr<const Gameplay::Combat::WeaponsData> catalogue);

    std::optional<std::string> InventoryWeaponTypeId() const override;
    /// Read every frame by waiting HUD loops: it allocates nothing for the inventory's type.
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& weaponTypeId) const override;
    std::string GetWeaponLevelSprite(const std::string& weaponId, int level) const override;
    std::vector<Gameplay::Inventory::InventoryWeaponItem> GetItemsByWeaponLevel(int weaponLevel,
                                                                               bool includePreviousLevels) const override;

private:
    const World::WorldObjectId* FindWeaponType(const std::string& weaponTypeId) const;

    std::shared_ptr<Gameplay::Combat::PlayerInventoryService> _inventory;
    std::shared_ptr<const Gameplay::Combat::WeaponsData> _catalogue;
};

} // namespace Tarnvale::Startup
