#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/combat/upgrades/IUpgradeItemConfig.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Combat {

/// One level of an upgradable object: its "Price".
class UpgradeLevelConfig : public IUpgradeLevelConfig {
public:
    UpgradeLevelConfig() = default;
    explicit UpgradeLevelConfig(std::vector<Consumables::RewardAmountConfig> price) : _price(std::move(price)) {}

    const std::vector<Consumables::RewardAmountConfig>& Price() const override { return _price; }

private:
    friend void FromConfigJson(const nlohmann::json& record, UpgradeLevelConfig& config);
    std::vector<Consumables::RewardAmountConfig> _price;
};

/// The level records of an upgradable object: its "Levels".
class UpgradeItemConfig : public IUpgradeItemConfig {
public:
    const std::vector<UpgradeLevelConfig>& Levels() const { return _levels; }
    std::size_t LevelCount() const override { return _levels.size(); }
    const IUpgradeLevelConfig& LevelAt(std::size_t index) const override { return _levels[index]; }

private:
    friend void FromConfigJson(const nlohmann::json& record, UpgradeItemConfig& config);
    std::vector<UpgradeLevelConfig> _levels;
};

/// The config record of an upgradable object ("Upgrade": its level records), by the id of the
/// object's ConfigIdProvider. A weapon's record is read under the same id as its weapon config.
class UpgradeConfig {
public:
    const UpgradeItemConfig& Upgrade() const { return _upgrade; }

private:
    friend void FromConfigJson(const nlohmann::json& record, UpgradeConfig& config);
    UpgradeItemConfig _upgrade;
};

void FromConfigJson(const nlohmann::json& record, UpgradeLevelConfig& config);
void FromConfigJson(const nlohmann::json& record, UpgradeItemConfig& config);
void FromConfigJson(const nlohmann::json& record, UpgradeConfig& config);

} // namespace Tarnvale::Gameplay::Combat
