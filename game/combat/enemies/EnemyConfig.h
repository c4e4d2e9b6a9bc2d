#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Gameplay::Combat {

/// The config record of an enemy kind, read by the enemy's config id.
struct EnemyConfig {
    /// The navigation agent's speed, units per second.
    float Speed = 0;
    /// How far from the search centre the enemy notices the player.
    float SearchRadius = 0;
    /// The remaining path length at which a following enemy stops and faces the player.
    float FollowStoppageDistance = 0;
    /// The remaining path length beyond which a target outside the search circle is given up.
    float FollowRadius = 0;
    /// The search circle is centred on the enemy (true) or on its spawn point (false).
    bool SearchRadiusMove = false;
};

void FromConfigJson(const nlohmann::json& record, EnemyConfig& config);

} // namespace Tarnvale::Gameplay::Combat
