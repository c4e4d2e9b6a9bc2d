/*
 * Fills an acid pool's config from its JSON record, reading all four fields before it checks the
 * delay and the damage; the knockback values are taken as they come.
 */
#include "game/expeditions/world/AcidTargetDamageConfig.h"

#include <string>

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Expeditions {

void FromConfigJson(const nlohmann::json& record, AcidTargetDamageConfig& config) {
    Core::ConfigJson::Read(record, "Damage", config.Damage);
    Core::ConfigJson::Read(record, "AttackDelay", config.AttackDelay);
    // The record's keys match the interface's accessor names, which the struct's own fields cannot
    // reuse.
    Core::ConfigJson::Read(record, "KnockbackPower", config.Power);
    Core::ConfigJson::Read(record, "KnockbackDuration", config.Duration);
    // A delay of 0 would pulse every frame, a negative damage heal whatever stands in the pool.
    if (!(config.AttackDelay > 0))
        throw Core::ConfigJson::Detail::MemberError("AttackDelay", "is " + std::to_string(config.AttackDelay) +
                                                                       ", it must be above 0");
    // Like the delay check, this is a negated comparison so that NaN fails too.
    if (!(config.Damage >= 0))
        throw Core::ConfigJson::Detail::MemberError("Damage", "is " + std::to_string(config.Damage) +
                                                                  ", it must be 0 or more");
}

} // namespace Tarnvale::Gameplay::Expeditions
