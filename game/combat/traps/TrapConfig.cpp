/*
 * Fills the two trap config structs from their JSON records, key by key. No ranges are checked
 * here: the flows test the timings they depend on at init and stay idle on a bad one.
 */
#include "game/combat/traps/TrapConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, TrapConfig& config) {
    Core::ConfigJson::Read(record, "Damage", config.Damage);
    Core::ConfigJson::Read(record, "StartDelay", config.StartDelay);
    Core::ConfigJson::Read(record, "InactiveDelay", config.InactiveDelay);
    Core::ConfigJson::Read(record, "AttackTime", config.AttackTime);
    Core::ConfigJson::Read(record, "AttackTimes", config.AttackTimes);
    // The key differs from the field name, so renaming Power must leave this string alone.
    // KnockbackPower() returns the value to the hit code.
    Core::ConfigJson::Read(record, "KnockbackPower", config.Power);
    Core::ConfigJson::Read(record, "KnockbackDuration", config.Duration);
}

void FromConfigJson(const nlohmann::json& record, SawConfig& config) {
    Core::ConfigJson::Read(record, "KnockbackPower", config.Power);
    Core::ConfigJson::Read(record, "KnockbackDuration", config.Duration);
    Core::ConfigJson::Read(record, "Damage", config.Damage);
    Core::ConfigJson::Read(record, "AttackDelay", config.AttackDelay);
}

} // namespace Tarnvale::Gameplay::Combat
