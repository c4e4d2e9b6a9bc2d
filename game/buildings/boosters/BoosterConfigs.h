#pragma once

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Buildings {

/// The damage booster's record: whole seconds and a whole-number multiplier.
struct DamageBoosterConfig {
    int FirstDelay = 0;
    int StartDelay = 0;
    int TimeToAvailability = 0;
    int ShowTime = 0;
    int ActiveTime = 0;
    int DamageBoostMultiplier = 1;
};

/// The speed booster's record (seconds, a speed factor and the price instead of an advert).
struct SpeedUpBoosterConfig {
    float UsageTime = 0;
    float PickUpDisableTime = 0;
    float InactiveTime = 0;
    float SpeedUpMultiplier = 1;
    Consumables::RewardAmountConfig Price;
};

/// The shield booster's record.
struct ShieldBoosterConfig {
    float PickUpDisableTime = 0;
    float InactiveTime = 0;
    float ShieldPoints = 0;
    Consumables::RewardAmountConfig Price;
};

void FromConfigJson(const nlohmann::json& record, DamageBoosterConfig& config);
void FromConfigJson(const nlohmann::json& record, SpeedUpBoosterConfig& config);
void FromConfigJson(const nlohmann::json& record, ShieldBoosterConfig& config);

} // namespace Tarnvale::Gameplay::Buildings
