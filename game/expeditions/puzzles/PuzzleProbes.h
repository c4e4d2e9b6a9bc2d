#pragma once

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// Script probes of the puzzles' fights: "ArenaBossHealth" and "ArenaBoss" (the health and the
/// position [x, y, z] of the first boss arena's boss, none while it is not out) and "ArenaTraps"
/// (whether that arena's traps are on).
void RegisterPuzzleProbes();

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
