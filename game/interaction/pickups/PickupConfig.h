#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Pickup {

/// A pickup's config record: what the player receives, row by row (a consumable, an equipment
/// item or a weapon, by name, with an amount).
struct PickupConfig {
    std::vector<Consumables::RewardAmountConfig> Rewards;
};

void FromConfigJson(const nlohmann::json& record, PickupConfig& config);

} // namespace Tarnvale::Gameplay::Pickup
