#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Gameplay::Player {

/// The config record of a player spawner: "Interval", seconds from the player's despawn to its
/// respawn.
struct PlayerSpawnerConfig {
    float Interval = 0.0f;
};

void FromConfigJson(const nlohmann::json& record, PlayerSpawnerConfig& config);

} // namespace Tarnvale::Gameplay::Player
