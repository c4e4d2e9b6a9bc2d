/*
 * Reads the level's speed-up prices from a JSON record and turns a number of seconds to skip into
 * the units they cost.
 */
#include "game/buildings/SpeedUpConfig.h"

#include <cmath>
#include <limits>

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Buildings {

void FromConfigJson(const nlohmann::json& record, SpeedUpConfig& config) {
    Core::ConfigJson::Read(record, "RewardedAdSpeedUpTime", config.RewardedAdSpeedUpTime);
    Core::ConfigJson::Read(record, "ConsumablesSpeedUpTimePerAmount", config.ConsumablesSpeedUpTimePerAmount);
    Core::ConfigJson::Read(record, "ConsumablesSpeedUpAmount", config.ConsumablesSpeedUpAmount);
}

int CalcSpeedUpConsumablesAmount(const SpeedUpConfig& config, float time) {
    if (!(time > 0.0f) || config.ConsumablesSpeedUpAmount.Amount <= 0)
        return 0;
    const float units = std::ceil(static_cast<float>(config.ConsumablesSpeedUpAmount.Amount) * time /
                                  config.ConsumablesSpeedUpTimePerAmount);
    // As a float the int maximum rounds up to 2147483648, so a value below it fits the cast;
    // anything else, infinity and NaN included, is held at the int maximum.
    if (!(units < static_cast<float>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(units);
}

} // namespace Tarnvale::Gameplay::Buildings
