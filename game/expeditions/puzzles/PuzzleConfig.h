#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// A puzzle's config record: it has no fields, only its presence is checked.
struct PuzzleConfig {};

void FromConfigJson(const nlohmann::json& record, PuzzleConfig& config);

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
