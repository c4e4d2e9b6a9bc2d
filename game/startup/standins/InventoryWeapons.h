#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "game/services/ads/IInventoryWeapons.h"

namespace Tarnvale::Standins {

/// Least form of the inventory's weapon side: the level's inventory weapon type is "Blade", and
/// the player carries the Axe at level 0 from the start (there is no weapon agent to wait for yet).
class InventoryWeapons final : public Services::Ads::IInventoryWeapons {
public:
    static constexpr const char* kWeaponTypeId = "Blade";
    static constexpr const char* kWeaponId = "Axe";

    std::optional<std::string> InventoryWeaponTypeId() const override { return kWeaponTypeId; }
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& weaponTypeId) const override {
        if (weaponTypeId != kWeaponTypeId)
            return std::nullopt;
        return Services::Ads::WeaponUpgradeInfo{kWeaponId, _level};
    }

private:
    std::shared_ptr<Engine::ReactiveProperty<int>> _level = std::make_shared<Engine::ReactiveProperty<int>>(0);
};

} // namespace Tarnvale::Standins
