#pragma once

namespace Tarnvale::Gameplay::Combat {

/// The script probe "NearestEnemy": the position [x, y, z] of the living enemy out in the level
/// nearest to the player, none while there is no player or no such enemy. A scripted player
/// chases it as a person would walk up to the creature to fight it.
class EnemyProbes {
public:
    static void Register();
};

} // namespace Tarnvale::Gameplay::Combat
