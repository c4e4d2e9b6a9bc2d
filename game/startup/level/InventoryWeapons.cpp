/*
 * Reads the player's weapon for screens that name weapon types and weapons by text. A type id is
 * first matched against the catalogue, the typed id then asks the inventory for the weapon held,
 * and the catalogue supplies its name. Without a catalogue no type can be matched, so the weapon
 * queries come back empty, while the item list still works because it needs the inventory alone.
 */
#include "game/startup/level/InventoryWeapons.h"

#include "engine/core/Exceptions.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/world/WorldObjectsData.h"

namespace Tarnvale::Startup {

InventoryWeapons::InventoryWeapons(std::shared_ptr<Gameplay::Combat::PlayerInventoryService> inventory,
                                   std::shared_ptr<const Gameplay::Combat::WeaponsData> catalogue)
    : _inventory(std::move(inventory)), _catalogue(std::move(catalogue)) {
    // Only the inventory is required; the catalogue is tested in the methods that use it.
    if (!_inventory)
        throw Engine::ArgumentNullException("inventory");
}

std::optional<std::string> InventoryWeapons::InventoryWeaponTypeId() const {
    const World::WorldObjectId* type = _catalogue ? _catalogue->GetInventoryWeaponTypeId().get() : nullptr;
    if (!type)
        return std::nullopt;
    return type->ToString();
}

// Returns a pointer into the catalogue's own data, or null when there is no catalogue or no match.
const World::WorldObjectId* InventoryWeapons::FindWeaponType(const std::string& weaponTypeId) const {
    if (!_catalogue)
        return nullptr;
    // The inventory's type is tried first, so the usual question is answered without walking the
    // weapon list.
    if (const auto& inventoryType = _catalogue->GetInventoryWeaponTypeId(); inventoryType && inventoryType->ToString() == weaponTypeId)
        return inventoryType.get();
    for (const Gameplay::Combat::WeaponData& weapon : _catalogue->GetDataList())
        if (weapon.TypeId() && weapon.TypeId()->ToString() == weaponTypeId)
            return weapon.TypeId().get();
    return nullptr;
}

std::optional<Services::Ads::WeaponUpgradeInfo> InventoryWeapons::GetWeaponUpgradeInfo(const std::string& weaponTypeId) const {
    const World::WorldObjectId* type = FindWeaponType(weaponTypeId);
    if (!type)
        return std::nullopt;
    const std::optional<Gameplay::Combat::WeaponInfo> info = _inventory->GetWeaponUpgradeInfo(*type);
    if (!info || !info->WeaponId)
        return std::nullopt;
    // The catalogue needs no null test here: a type was found above, and FindWeaponType finds none
    // without a catalogue.
    const Gameplay::Combat::WeaponData* data = _catalogue->GetData(*info->WeaponId);
    // A weapon the catalogue does not list has no name or icons to show; its id text stands in.
    Services::Ads::WeaponUpgradeInfo weapon{data ? data->Name() : info->WeaponId->ToString(), nullptr};
    // The level is a shared property, not a copied number, so a holder of the result sees later
    // changes. It stays null for a weapon without an upgrade object.
    if (info->Upgrade)
        weapon.Level = info->Upgrade->SharedStoredLevelProperty();
    return weapon;
}

std::string InventoryWeapons::GetWeaponLevelSprite(const std::string& weaponId, int level) const {
    const Gameplay::Combat::WeaponData* weapon = _catalogue ? _catalogue->GetData(weaponId) : nullptr;
    // A weapon the catalogue does not know gives an empty sprite name.
    return weapon ? weapon->LevelSprite(level) : std::string();
}

std::vector<Gameplay::Inventory::InventoryWeaponItem> InventoryWeapons::GetItemsByWeaponLevel(int weaponLevel,
                                                                                              bool includePreviousLevels) const {
    std::vector<Gameplay::Inventory::InventoryWeaponItem> items;
    for (const Gameplay::Combat::InventoryItem& item : _inventory->GetItemsByWeaponLevel(weaponLevel, includePreviousLevels)) {
        Gameplay::Inventory::InventoryWeaponItem shown;
        // Items missing their data or target are still listed, with an empty sprite or no reward
        // names, so the count matches the inventory's answer.
        shown.Sprite = item.Data ? item.Data->Sprite() : std::string();
        // The pointer may be null even when there is a target; the names are copied so that the
        // result does not depend on the target's lifetime.
        if (const std::vector<std::string>* names = item.Target ? item.Target->GetRewardNames() : nullptr)
            shown.RewardNames = *names;
        items.push_back(std::move(shown));
    }
    return items;
}

} // namespace Tarnvale::Startup
