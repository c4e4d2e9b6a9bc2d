#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Gameplay::Combat {

/// The config record of a recovery: a step every RecoverTime seconds of RecoverAmountInPercents of
/// the current health, paused RecoverCooldownDamaged seconds after each drop of health.
struct RecoverConfig {
    float RecoverTime = 0;
    float RecoverAmountInPercents = 0;
    float RecoverCooldownDamaged = 0;
};

void FromConfigJson(const nlohmann::json& record, RecoverConfig& config);

} // namespace Tarnvale::Gameplay::Combat
