/*
 * Accepts any JSON record for a puzzle and reads nothing from it.
 */
#include "game/expeditions/puzzles/PuzzleConfig.h"

#include <nlohmann/json.hpp>

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

void FromConfigJson(const nlohmann::json&, PuzzleConfig&) {}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
