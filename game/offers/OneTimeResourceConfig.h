#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// A consumable's own lower bound of an offered amount, in percent of the need.
struct Extra {
    std::string Name;
    int MinPercentage = 0;
};

/// The shared settings of the consumable offers, read by id from the config file.
struct OneTimeResourceConfig {
    Consumables::RewardAmountConfig Price;
    /// Seconds before a new step's offer is built, and between the consumables of one offer.
    float Delay = 0.0f;
    int MaxFlyups = 0;
    int MinPercentage = 0;
    /// Most live pickups at once; also the least number of spots a level must hold.
    int MaxResources = 0;
    int MaxResourcesPerMission = 0;
    int MaxDestroyResources = 0;
    std::vector<std::string> ResourceTypes;
    std::vector<Extra> Extras;
};

void FromConfigJson(const nlohmann::json& record, Extra& extra);
void FromConfigJson(const nlohmann::json& record, OneTimeResourceConfig& config);

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
