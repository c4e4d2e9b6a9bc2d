#pragma once

#include <nlohmann/json_fwd.hpp>

#include "game/combat/knockback/IKnockbackConfig.h"

namespace Tarnvale::Gameplay::Combat {

/// The config record of a timed trap: per point, a window of AttackTime seconds holding
/// AttackTimes pulses of Damage, then InactiveDelay seconds of rest; the first point after
/// StartDelay seconds.
struct TrapConfig : IKnockbackConfig {
    float Damage = 0;
    float StartDelay = 0;
    float InactiveDelay = 0;
    float AttackTime = 0;
    int AttackTimes = 0;
    float Power = 0;
    float Duration = 0;

    float KnockbackPower() const override { return Power; }
    float KnockbackDuration() const override { return Duration; }
};

void FromConfigJson(const nlohmann::json& record, TrapConfig& config);

/// The config record of a spike trap or a saw: Damage every AttackDelay seconds.
struct SawConfig : IKnockbackConfig {
    float Power = 0;
    float Duration = 0;
    float Damage = 0;
    float AttackDelay = 0;

    float KnockbackPower() const override { return Power; }
    float KnockbackDuration() const override { return Duration; }
};

void FromConfigJson(const nlohmann::json& record, SawConfig& config);

} // namespace Tarnvale::Gameplay::Combat
