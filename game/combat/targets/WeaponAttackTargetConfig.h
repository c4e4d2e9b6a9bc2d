#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Combat {

/// The config record of an attack target: the weapon level (as the player sees levels, from 1;
/// 0 and 1 let every weapon through) needed to damage it, and its reward rows.
struct WeaponAttackTargetConfig {
    int WeaponLevel = 0;
    std::vector<Consumables::RewardAmountConfig> Rewards;
};

/// The shake of a hit target that bounces, under the fixed id "ShakeConfig".
struct ShakeConfig {
    static constexpr const char* kConfigId = "ShakeConfig";
    float TotalDuration = 0;
    float MoveFrequency = 0;
    float InitialAmplitude = 0;
    float MoveToSideAmplitude = 0;
};

/// The material class of a target; it picks the weapon's hit sound.
enum class WeaponAttackTargetType { Default = 0, Metal = 1, Cardboard = 2, Body = 3 };

void FromConfigJson(const nlohmann::json& record, WeaponAttackTargetConfig& config);
void FromConfigJson(const nlohmann::json& record, ShakeConfig& config);

} // namespace Tarnvale::Gameplay::Combat
