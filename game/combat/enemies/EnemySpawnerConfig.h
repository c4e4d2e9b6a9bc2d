#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Gameplay::Combat {

struct FloatRange {
    float Min = 0;
    float Max = 0;
};

/// The config record of an enemy spawner, read by the spawner's config id.
struct EnemySpawnerConfig {
    /// Seconds before the first spawn after the spawner starts running.
    FloatRange Delay;
    /// Seconds between spawns.
    FloatRange Interval;
    /// The most of its enemies alive at once.
    int MaxCount = 0;
    /// The most enemies it ever produces, counted by deaths and saved; 0 or less: no limit.
    int MaxInLifetimeCount = 0;
};

void FromConfigJson(const nlohmann::json& record, FloatRange& range);
void FromConfigJson(const nlohmann::json& record, EnemySpawnerConfig& config);

} // namespace Tarnvale::Gameplay::Combat
