#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Tarnvale::Services::Ads {

/// The inventory weapon of a type as the player carries it now.
struct WeaponUpgradeInfo {
    std::string WeaponId;
    /// The saved 0-based upgrade level.
    std::shared_ptr<const Engine::IReadOnlyReactiveProperty<int>> Level;
};

/// What the timed interstitial reads of the player's inventory weapon. Start-up implements it
/// over the inventory. Main thread.
class IInventoryWeapons {
public:
    virtual ~IInventoryWeapons() = default;
    /// The inventory weapon type of the active level's weapons; none when they name none.
    virtual std::optional<std::string> InventoryWeaponTypeId() const = 0;
    /// The weapon of `weaponTypeId` the player carries; none while it carries no such weapon.
    virtual std::optional<WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& weaponTypeId) const = 0;
};

} // namespace Tarnvale::Services::Ads
