/*
 * Turns inventory, config and catalogue lookups into the plain values a weapon upgrade result
 * shows, reading them again on each call because nothing is cached here. GetPlayerWeapon supplies
 * the weapon id and config id that the damage and sprite lookups accept. Missing data becomes an
 * empty optional, zero damage or an empty string; the exception is a weapon without an upgrade
 * object, which throws.
 */
#include "game/startup/level/HudUpgradeResultWeapons.h"

#include "engine/core/Exceptions.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/world/WorldObjectsData.h"

namespace Tarnvale::Startup {

HudUpgradeResultWeapons::HudUpgradeResultWeapons(std::shared_ptr<Gameplay::Combat::PlayerInventoryService> inventory,
                                                 std::shared_ptr<Core::IConfigsService> configs,
                                                 std::shared_ptr<Gameplay::Combat::WeaponsData> catalogue)
    : _inventory(std::move(inventory)), _configs(std::move(configs)), _catalogue(std::move(catalogue)) {
    // The methods dereference the inventory and the configs without a check, so null is refused
    // here. The catalogue may be null and is tested where it is used.
    if (!_inventory)
        throw Engine::ArgumentNullException("inventory");
    if (!_configs)
        throw Engine::ArgumentNullException("configs");
}

std::optional<Gameplay::Upgrades::UpgradeResultWeapon> HudUpgradeResultWeapons::GetPlayerWeapon(
    const World::WorldObjectId& weaponTypeId) const {
    const std::optional<Gameplay::Combat::WeaponInfo> info = _inventory->GetWeaponUpgradeInfo(weaponTypeId);
    if (!info)
        return std::nullopt;
    // An empty optional means only that the inventory gave no info. A weapon that is there but has
    // no upgrade object cannot report a level, so it throws instead of passing for a missing one.
    if (!info->Upgrade)
        throw Engine::InvalidOperationException("The player's weapon " + info->WeaponId->GetGuid().ToString() +
                                                " has no upgrade object in the level");
    return Gameplay::Upgrades::UpgradeResultWeapon{info->WeaponId, info->Upgrade->GetLevel(), info->Upgrade->ConfigId()};
}

float HudUpgradeResultWeapons::GetWeaponDamage(const std::string& configId, int index) const {
    const auto config = Core::ConfigsServiceExtension::Get<Gameplay::Combat::WeaponUpgradeConfig>(*_configs, configId);
    const auto* level =
        Gameplay::Combat::UpgradeFlow::GetLevelUpgradeConfig<Gameplay::Combat::WeaponUpgradeLevelConfig>(config.Upgrade, index);
    // No level config for this index reads as 0 damage, not as an error.
    return level ? level->Damage : 0.0f;
}

std::string HudUpgradeResultWeapons::GetWeaponLevelSprite(const World::WorldObjectId& weaponId, int index) const {
    const Gameplay::Combat::WeaponData* weapon = _catalogue ? _catalogue->GetData(weaponId) : nullptr;
    return weapon ? weapon->LevelSprite(index) : std::string();
}

std::vector<std::string> HudUpgradeResultWeapons::GetItemSpritesByWeaponLevel(int weaponLevel) const {
    std::vector<std::string> sprites;
    // An item without data still adds an empty string, so the result keeps one entry per item in
    // the inventory's order.
    for (const Gameplay::Combat::InventoryItem& item : _inventory->GetItemsByWeaponLevel(weaponLevel, false))
        sprites.push_back(item.Data ? item.Data->Sprite() : std::string());
    return sprites;
}

} // namespace Tarnvale::Startup
