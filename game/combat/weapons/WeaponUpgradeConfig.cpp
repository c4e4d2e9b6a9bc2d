/*
 * Fills the weapon upgrade configs from JSON records, with one overload for each kind of record:
 * consumable price, level, list of levels and whole weapon. The key strings are the contract with
 * the data, so renaming a struct field leaves the key as it is.
 */
#include "game/combat/weapons/WeaponUpgradeConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, WeaponConsumablePriceConfig& config) {
    Core::ConfigJson::Read(record, "Consumable", config.Consumable);
    Core::ConfigJson::Read(record, "Price", config.Price);
}

void FromConfigJson(const nlohmann::json& record, WeaponUpgradeLevelConfig& config) {
    using Core::ConfigJson::Read;
    // The one key here that differs from its field: "Price" fills PriceRows, while the same key in
    // a consumable price record fills Price.
    Read(record, "Price", config.PriceRows);
    Read(record, "SearchRadius", config.SearchRadius);
    Read(record, "AttackRadius", config.AttackRadius);
    Read(record, "AttackAngle", config.AttackAngle);
    Read(record, "AttackWidth", config.AttackWidth);
    Read(record, "Duration", config.Duration);
    Read(record, "Damage", config.Damage);
    Read(record, "KnockbackPower", config.KnockbackPower);
    Read(record, "KnockbackDuration", config.KnockbackDuration);
    Read(record, "ShakePower", config.ShakePower);
    Read(record, "ShakeDuration", config.ShakeDuration);
    Read(record, "SpeedUpHide", config.SpeedUpHide);
    Read(record, "Chance", config.Chance);
    Read(record, "RewardedAdConsumables", config.RewardedAdConsumables);
    Read(record, "RewardedAdConsumablesAmounts", config.RewardedAdConsumablesAmounts);
    Read(record, "ConsumablePrices", config.ConsumablePrices);
}

void FromConfigJson(const nlohmann::json& record, WeaponUpgradeItemConfig& config) {
    Core::ConfigJson::Read(record, "Levels", config.Levels);
}

void FromConfigJson(const nlohmann::json& record, WeaponUpgradeConfig& config) {
    // Read once for the whole weapon rather than per level; the attack loop hands it to the owner
    // with each attack, so upgrading does not change it.
    Core::ConfigJson::Read(record, "RotationSpeed", config.RotationSpeed);
    Core::ConfigJson::Read(record, "Upgrade", config.Upgrade);
}

} // namespace Tarnvale::Gameplay::Combat
