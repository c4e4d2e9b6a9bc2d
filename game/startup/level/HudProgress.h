#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "game/presentation/hud/IHudProgress.h"
#include "game/presentation/inventory/IInventoryWeapons.h"

namespace Tarnvale::Startup {

/// The HUD's booster panels over the level's boosters. Level object scope; main thread only.
class HudBoosters final : public Gameplay::Hud::IHudBoosters {
public:
    explicit HudBoosters(std::shared_ptr<Gameplay::Buildings::BoosterService> boosters) : _boosters(std::move(boosters)) {
        if (!_boosters)
            throw Engine::ArgumentNullException("boosters");
    }

    float SpeedUpMultiplier() const override { return _boosters->SpeedUpBooster().Config().SpeedUpMultiplier; }
    bool IsSpeedBoosted() const override { return _boosters->SpeedUpBooster().IsSpeedBoosted(); }
    float SpeedUpActiveTimeLeft() const override { return _boosters->SpeedUpBooster().GetActiveTimeLeft(); }
    float SpeedUpActiveDuration() const override { return _boosters->SpeedUpBooster().GetActiveTimeDuration(); }
    int DamageBoostMultiplier() const override { return _boosters->DamageBooster().Config().DamageBoostMultiplier; }
    bool IsDamageBoosterRunning() const override { return _boosters->DamageBooster().IsRunning(); }
    bool IsDamageBoostAvailable() const override { return _boosters->DamageBooster().IsDamageBoostAvailable(); }
    float DamageShowTimeLeft() const override { return _boosters->DamageBooster().GetShowTimeLeft(); }
    bool IsDamageBoosted() const override { return _boosters->DamageBooster().IsDamageBoosted(); }
    float DamageActiveTimeLeft() const override { return _boosters->DamageBooster().GetActiveTimeLeft(); }
    float DamageActiveDuration() const override { return _boosters->DamageBooster().GetActiveTimeDuration(); }
    bool IsFirstDamageBoost() const override {
        const auto& saved = _boosters->DamageBooster().DamageBoosterPersistentComponent();
        return saved && saved->IsFirstDamageBoost;
    }
    void DamageBoost() override { _boosters->DamageBooster().DamageBoost(); }

private:
    std::shared_ptr<Gameplay::Buildings::BoosterService> _boosters;
};

/// The HUD's read of the player's inventory weapon over the level's weapon side. The weapons'
/// catalogue of level icons is not read here yet: every level answers no icon and no items.
class HudInventoryWeapons final : public Gameplay::Inventory::IInventoryWeapons {
public:
    explicit HudInventoryWeapons(std::shared_ptr<Services::Ads::IInventoryWeapons> weapons) : _weapons(std::move(weapons)) {
        if (!_weapons)
            throw Engine::ArgumentNullException("weapons");
    }
    std::optional<std::string> InventoryWeaponTypeId() const override { return _weapons->InventoryWeaponTypeId(); }
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& weaponTypeId) const override {
        return _weapons->GetWeaponUpgradeInfo(weaponTypeId);
    }
    std::string GetWeaponLevelSprite(const std::string&, int) const override { return {}; }
    std::vector<Gameplay::Inventory::InventoryWeaponItem> GetItemsByWeaponLevel(int, bool) const override { return {}; }

private:
    std::shared_ptr<Services::Ads::IInventoryWeapons> _weapons;
};

} // namespace Tarnvale::Startup
