#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/combat/upgrades/IUpgradeItemConfig.h"

namespace Tarnvale::Gameplay::Combat {

/// One level of an equipment item: what reaching it costs, and the health and attack it adds.
class EquipmentUpgradeLevelConfig : public IUpgradeLevelConfig {
public:
    const std::vector<Consumables::RewardAmountConfig>& Price() const override { return _price; }
    int Health() const { return _health; }
    int Damage() const { return _damage; }

private:
    friend void FromConfigJson(const nlohmann::json& record, EquipmentUpgradeLevelConfig& config);
    std::vector<Consumables::RewardAmountConfig> _price;
    int _health = 0;
    int _damage = 0;
};

/// The level records of an equipment item; index i describes level i (0 = just obtained).
class EquipmentItemConfig : public IUpgradeItemConfig {
public:
    const std::vector<EquipmentUpgradeLevelConfig>& Levels() const { return _levels; }
    std::size_t LevelCount() const override { return _levels.size(); }
    const IUpgradeLevelConfig& LevelAt(std::size_t index) const override { return _levels[index]; }

private:
    friend void FromConfigJson(const nlohmann::json& record, EquipmentItemConfig& config);
    std::vector<EquipmentUpgradeLevelConfig> _levels;
};

/// What the inventory screen reads of an equipment item's config.
class IEquipmentUpgradeConfig {
public:
    virtual ~IEquipmentUpgradeConfig() = default;
    virtual const EquipmentItemConfig& Upgrade() const = 0;
};

/// The config record of an equipment item ("Upgrade": its levels), by the item's config id.
class EquipmentConfig : public IEquipmentUpgradeConfig {
public:
    const EquipmentItemConfig& Upgrade() const override { return _upgrade; }

private:
    friend void FromConfigJson(const nlohmann::json& record, EquipmentConfig& config);
    EquipmentItemConfig _upgrade;
};

void FromConfigJson(const nlohmann::json& record, EquipmentUpgradeLevelConfig& config);
void FromConfigJson(const nlohmann::json& record, EquipmentItemConfig& config);
void FromConfigJson(const nlohmann::json& record, EquipmentConfig& config);

} // namespace Tarnvale::Gameplay::Combat
