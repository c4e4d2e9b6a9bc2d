#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/combat/upgrades/IUpgradeItemConfig.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Combat {

/// One offer of the extra-consumables screen: the consumable that can be bought (`Consumable`:
/// its name and a factor on the short price row) and what pays for it (`Price`: the paying
/// consumable's name and its price per unit bought).
struct WeaponConsumablePriceConfig {
    Consumables::RewardAmountConfig Consumable;
    Consumables::RewardAmountConfig Price;
};

/// One level of a weapon: its raise price, its reach and attack geometry, its damage, and the
/// push and shake it gives a hit target. Below 0.001, a knockback or shake value means none.
class WeaponUpgradeLevelConfig : public IUpgradeLevelConfig {
public:
    const std::vector<Consumables::RewardAmountConfig>& Price() const override { return PriceRows; }

    std::vector<Consumables::RewardAmountConfig> PriceRows;
    /// The owner's reach when it chooses a weapon.
    float SearchRadius = 0;
    float AttackRadius = 0;
    /// The full opening of the melee sector, in degrees.
    float AttackAngle = 0;
    /// The boss strip's width; 0 or less keeps the boss on the sector.
    float AttackWidth = 0;
    float Duration = 0;
    float Damage = 0;
    float KnockbackPower = 0;
    float KnockbackDuration = 0;
    float ShakePower = 0;
    float ShakeDuration = 0;
    bool SpeedUpHide = false;
    int Chance = 0;
    std::vector<Consumables::RewardAmountConfig> RewardedAdConsumables;
    std::vector<Consumables::RewardAmountConfig> RewardedAdConsumablesAmounts;
    /// What the weapon bench's extra-consumables screen sells for a short row of this level's price.
    std::vector<WeaponConsumablePriceConfig> ConsumablePrices;
};

/// A weapon's level records, in level order.
class WeaponUpgradeItemConfig : public IUpgradeItemConfig {
public:
    std::size_t LevelCount() const override { return Levels.size(); }
    const IUpgradeLevelConfig& LevelAt(std::size_t index) const override { return Levels[index]; }

    std::vector<WeaponUpgradeLevelConfig> Levels;
};

/// The config record of a weapon, by the id of the weapon's ConfigIdProvider (the same id its
/// UpgradeFlow reads).
class WeaponUpgradeConfig {
public:
    /// How fast the owner turns toward its target while attacking (interpolation factor per second).
    float RotationSpeed = 0;
    WeaponUpgradeItemConfig Upgrade;
};

void FromConfigJson(const nlohmann::json& record, WeaponConsumablePriceConfig& config);
void FromConfigJson(const nlohmann::json& record, WeaponUpgradeLevelConfig& config);
void FromConfigJson(const nlohmann::json& record, WeaponUpgradeItemConfig& config);
void FromConfigJson(const nlohmann::json& record, WeaponUpgradeConfig& config);

} // namespace Tarnvale::Gameplay::Combat
