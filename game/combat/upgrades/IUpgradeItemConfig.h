#pragma once

#include <vector>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Combat {

/// One level record of an upgradable thing: what reaching that level costs. Weapon, equipment
/// and player-speed records implement it with richer data.
class IUpgradeLevelConfig {
public:
    virtual ~IUpgradeLevelConfig() = default;
    /// The rows of the price, in authored order (several rows may name one consumable).
    virtual const std::vector<Consumables::RewardAmountConfig>& Price() const = 0;
};

/// The level records of one upgradable thing; index i describes stored level i.
class IUpgradeItemConfig {
public:
    virtual ~IUpgradeItemConfig() = default;
    /// A new list of the records, in level order, on every call; the records belong to the config.
    virtual std::vector<const IUpgradeLevelConfig*> GetLevels() const = 0;
};

} // namespace Tarnvale::Gameplay::Combat
