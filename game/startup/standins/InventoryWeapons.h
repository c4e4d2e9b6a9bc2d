#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/presentation/inventory/IInventoryWeapons.h"

namespace Tarnvale::Standins {

/// Least form of the inventory's weapon side: the level's inventory weapon type is "Blade", and
/// the player carries the Axe at level 0 from the start (there is no weapon agent to wait for yet).
/// Its level icons come from the level's weapons catalogue when there is one; it knows no
/// breakable objects, so the weapon info lists none.
class InventoryWeapons final : public Gameplay::Inventory::IInventoryWeapons {
public:
    static constexpr const char* kWeaponTypeId = "Blade";
    static constexpr const char* kWeaponId = "Axe";

    InventoryWeapons() = default;
    explicit InventoryWeapons(std::shared_ptr<const Gameplay::Combat::WeaponsData> weapons) : _weapons(std::move(weapons)) {}

    std::optional<std::string> InventoryWeaponTypeId() const override { return kWeaponTypeId; }
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& weaponTypeId) const override {
        if (weaponTypeId != kWeaponTypeId)
            return std::nullopt;
        return Services::Ads::WeaponUpgradeInfo{kWeaponId, _level};
    }
    std::string GetWeaponLevelSprite(const std::string& weaponId, int level) const override {
        const Gameplay::Combat::WeaponData* data = _weapons ? _weapons->GetData(weaponId) : nullptr;
        return data ? data->LevelSprite(level) : std::string();
    }
    std::vector<Gameplay::Inventory::InventoryWeaponItem> GetItemsByWeaponLevel(int, bool) const override { return {}; }

private:
    std::shared_ptr<const Gameplay::Combat::WeaponsData> _weapons;
    std::shared_ptr<Engine::ReactiveProperty<int>> _level = std::make_shared<Engine::ReactiveProperty<int>>(0);
};

} // namespace Tarnvale::Standins
