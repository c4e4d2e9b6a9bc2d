/*
 * Builds a bench level's config from the weapon's level record, turning each ConsumablePrices row
 * into an ExtraConsumablePriceConfig in the same order.
 */
#include "game/buildings/upgrade/UpgradeBuildingLevelConfig.h"

namespace Tarnvale::Gameplay::Buildings {

UpgradeBuildingLevelConfig::UpgradeBuildingLevelConfig(const Combat::WeaponUpgradeLevelConfig& level) : _level(level) {
    _prices.reserve(level.ConsumablePrices.size());
    for (const auto& row : level.ConsumablePrices)
        _prices.push_back(ExtraConsumablePriceConfig{row.Consumable, row.Price});
}

} // namespace Tarnvale::Gameplay::Buildings
