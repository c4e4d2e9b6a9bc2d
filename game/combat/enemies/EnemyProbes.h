#pragma once

namespace Tarnvale::Gameplay::Player {
class PlayerFlow;
}

namespace Tarnvale::Gameplay::Combat {

class EnemyFlow;

/// The script probes "NearestEnemy": the position [x, y, z] of the living enemy out in the level
/// nearest to the player, none while there is no player or no such enemy; and "NearestFoe", the
/// same over the enemies already after the player. A scripted player chases one as a person would
/// walk up to the creature to fight it.
class EnemyProbes {
public:
    static void Register();
    /// The enemy hunts `player` now.
    static bool IsAfter(const EnemyFlow& enemy, const Player::PlayerFlow& player);
};

} // namespace Tarnvale::Gameplay::Combat
