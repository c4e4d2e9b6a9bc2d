#pragma once

#include <nlohmann/json_fwd.hpp>

#include "game/combat/knockback/IKnockbackConfig.h"

namespace Tarnvale::Gameplay::Expeditions {

/// The config record of an acid pool: Damage to every target in reach each AttackDelay seconds,
/// with a push of KnockbackPower over KnockbackDuration.
struct AcidTargetDamageConfig : Combat::IKnockbackConfig {
    float Damage = 0;
    float AttackDelay = 0;
    float Power = 0;
    float Duration = 0;

    float KnockbackPower() const override { return Power; }
    float KnockbackDuration() const override { return Duration; }
};

/// Throws ArgumentException naming the field for an AttackDelay at or below 0 (a pulse every
/// frame) or a negative Damage; the configs service adds the record's id.
void FromConfigJson(const nlohmann::json& record, AcidTargetDamageConfig& config);

} // namespace Tarnvale::Gameplay::Expeditions
