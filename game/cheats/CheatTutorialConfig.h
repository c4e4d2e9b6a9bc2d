#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Project::Cheats {

/// The config record of a cheat point: rows given in order (a name may be a consumable, an
/// equipment or a weapon), the step index the chain jumps to when above 0, and whether the
/// player is moved onto the point.
struct CheatTutorialConfig {
    std::vector<Consumables::RewardAmountConfig> Rewards;
    int TutorialOverride = 0;
    bool SpawnToTarget = false;
};

void FromConfigJson(const nlohmann::json& record, CheatTutorialConfig& config);

} // namespace Tarnvale::Project::Cheats
