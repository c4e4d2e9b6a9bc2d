#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarnvale::World {
class WorldObjectId;
}

namespace Tarnvale::Gameplay::Upgrades {

/// The player's weapon of a type as the upgrade result shows it.
struct UpgradeResultWeapon {
    std::shared_ptr<World::WorldObjectId> WeaponId;
    /// The shown level: 1 is the first.
    int Level = 1;
    /// The config id of the weapon's upgrade object.
    std::string ConfigId;
};

/// What the weapon upgrade result reads of the level: the player's weapon, its damage by level,
/// its level icons and the breakable kinds a level opens up. Start-up implements it over the
/// player's inventory, the configs and the weapons catalogue. Read once per opening; main thread.
class IUpgradeResultWeapons {
public:
    virtual ~IUpgradeResultWeapons() = default;
    /// The player's first weapon of `weaponTypeId` with its upgrade object's level; none while the
    /// level has no player or the player carries no such weapon. A weapon without an upgrade
    /// object fails with InvalidOperationException (authored data).
    virtual std::optional<UpgradeResultWeapon> GetPlayerWeapon(const World::WorldObjectId& weaponTypeId) const = 0;
    /// The Damage of entry `index` of the upgrade table of config `configId`; an index past the end
    /// reads the last entry, an empty table 0. A missing config fails with the configs' error.
    virtual float GetWeaponDamage(const std::string& configId, int index) const = 0;
    /// The catalogue's icon of the weapon at level entry `index` (0 is the first); empty when unknown.
    virtual std::string GetWeaponLevelSprite(const World::WorldObjectId& weaponId, int index) const = 0;
    /// The icons of the breakable kinds whose required weapon level is exactly `weaponLevel`, one
    /// per kind, in the level's order.
    virtual std::vector<std::string> GetItemSpritesByWeaponLevel(int weaponLevel) const = 0;
};

} // namespace Tarnvale::Gameplay::Upgrades
