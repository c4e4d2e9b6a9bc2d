#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Buildings {

/// The level's speed-up prices, read under the level's speed-up config id: "RewardedAdSpeedUpTime"
/// (seconds one advert, or the partial paid skip, takes off), "ConsumablesSpeedUpTimePerAmount"
/// (seconds bought by `ConsumablesSpeedUpAmount.Amount` units) and "ConsumablesSpeedUpAmount"
/// (the consumable paid and its units per that time).
struct SpeedUpConfig {
    float RewardedAdSpeedUpTime = 0.0f;
    float ConsumablesSpeedUpTimePerAmount = 0.0f;
    Consumables::RewardAmountConfig ConsumablesSpeedUpAmount;
};

void FromConfigJson(const nlohmann::json& record, SpeedUpConfig& config);

/// The units that skip `time` seconds: ceil(Amount x time / TimePerAmount) in single precision, no
/// minimum above 0 (0.1 s at 10 per 60 s costs 1); 0 for no time left, held at the int range.
/// The caller has checked that TimePerAmount is above 0.
int CalcSpeedUpConsumablesAmount(const SpeedUpConfig& config, float time);

/// The level's speed-up config id, as the level being played names it.
class ILevelSpeedUpConfigId {
public:
    virtual ~ILevelSpeedUpConfigId() = default;
    virtual std::string SpeedUpConfigId() const = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
