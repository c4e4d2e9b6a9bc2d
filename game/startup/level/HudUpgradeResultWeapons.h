#pragma once

#include <memory>

#include "game/presentation/upgrades/IUpgradeResultWeapons.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Gameplay::Combat {
class PlayerInventoryService;
class WeaponsData;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Startup {

/// The weapon upgrade result's reads over the level's player inventory (the player's weapon and
/// the breakable kinds), the configs (damage by level) and the weapons catalogue (level icons; none
/// without one). Level object scope; main thread only.
class HudUpgradeResultWeapons final : public Gameplay::Upgrades::IUpgradeResultWeapons {
public:
    HudUpgradeResultWeapons(std::shared_ptr<Gameplay::Combat::PlayerInventoryService> inventory,
                            std::shared_ptr<Core::IConfigsService> configs,
                            std::shared_ptr<Gameplay::Combat::WeaponsData> catalogue);

    std::optional<Gameplay::Upgrades::UpgradeResultWeapon> GetPlayerWeapon(
        const World::WorldObjectId& weaponTypeId) const override;
    float GetWeaponDamage(const std::string& configId, int index) const override;
    std::string GetWeaponLevelSprite(const World::WorldObjectId& weaponId, int index) const override;
    std::vector<std::string> GetItemSpritesByWeaponLevel(int weaponLevel) const override;

private:
    std::shared_ptr<Gameplay::Combat::PlayerInventoryService> _inventory;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<Gameplay::Combat::WeaponsData> _catalogue;
};

} // namespace Tarnvale::Startup
