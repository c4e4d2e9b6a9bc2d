/*
 * Copies a booster's JSON config record into its struct, with one overload for each of the three
 * boosters. The keys are literal strings spelled like the fields they fill, so renaming a field in
 * code does not rename its key in the data.
 */
#include "game/buildings/boosters/BoosterConfigs.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Buildings {

using Core::ConfigJson::Read;

void FromConfigJson(const nlohmann::json& record, DamageBoosterConfig& config) {
    Read(record, "FirstDelay", config.FirstDelay);
    Read(record, "StartDelay", config.StartDelay);
    Read(record, "TimeToAvailability", config.TimeToAvailability);
    Read(record, "ShowTime", config.ShowTime);
    Read(record, "ActiveTime", config.ActiveTime);
    Read(record, "DamageBoostMultiplier", config.DamageBoostMultiplier);
}

// Price is a nested RewardAmountConfig, while the other values are plain floats; the damage
// booster has no such field.
void FromConfigJson(const nlohmann::json& record, SpeedUpBoosterConfig& config) {
    Read(record, "UsageTime", config.UsageTime);
    Read(record, "PickUpDisableTime", config.PickUpDisableTime);
    Read(record, "InactiveTime", config.InactiveTime);
    Read(record, "SpeedUpMultiplier", config.SpeedUpMultiplier);
    Read(record, "Price", config.Price);
}

void FromConfigJson(const nlohmann::json& record, ShieldBoosterConfig& config) {
    Read(record, "PickUpDisableTime", config.PickUpDisableTime);
    Read(record, "InactiveTime", config.InactiveTime);
    Read(record, "ShieldPoints", config.ShieldPoints);
    Read(record, "Price", config.Price);
}

} // namespace Tarnvale::Gameplay::Buildings
