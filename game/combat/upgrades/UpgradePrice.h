#pragma once

#include <vector>

#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Combat::UpgradePrice {

/// Whether the ledger holds every consumable of the price, the rows that name one consumable
/// added up first: 60 + 60 Wood is 120 Wood, not twice 60. An empty price is affordable.
bool HasEnough(Consumables::ConsumablesService& consumables, const std::vector<Consumables::RewardAmountConfig>& price);

} // namespace Tarnvale::Gameplay::Combat::UpgradePrice
