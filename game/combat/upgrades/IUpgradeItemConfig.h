#pragma once

#include <cstddef>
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

/// The level records of one upgradable thing; index i describes stored level i. Read in place
/// (a weapon picks its record on every blow), so nothing is copied or allocated.
class IUpgradeItemConfig {
public:
    virtual ~IUpgradeItemConfig() = default;
    virtual std::size_t LevelCount() const = 0;
    /// The record at `index` (below LevelCount()); it belongs to the config.
    virtual const IUpgradeLevelConfig& LevelAt(std::size_t index) const = 0;
};

} // namespace Tarnvale::Gameplay::Combat
