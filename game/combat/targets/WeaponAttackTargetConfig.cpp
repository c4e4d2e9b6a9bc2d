/*
 * Fills the target and shake records from JSON, each member from the key of the same spelling; the
 * type of the config argument picks the overload, so renaming a key here cuts that member off from
 * its data.
 */
#include "game/combat/targets/WeaponAttackTargetConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, WeaponAttackTargetConfig& config) {
    Core::ConfigJson::Read(record, "WeaponLevel", config.WeaponLevel);
    Core::ConfigJson::Read(record, "Rewards", config.Rewards);
}

void FromConfigJson(const nlohmann::json& record, ShakeConfig& config) {
    Core::ConfigJson::Read(record, "TotalDuration", config.TotalDuration);
    Core::ConfigJson::Read(record, "MoveFrequency", config.MoveFrequency);
    Core::ConfigJson::Read(record, "InitialAmplitude", config.InitialAmplitude);
    Core::ConfigJson::Read(record, "MoveToSideAmplitude", config.MoveToSideAmplitude);
}

} // namespace Tarnvale::Gameplay::Combat
