#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/core/utils/random/ISystemRandom.h"

namespace Tarnvale::Utils::Vector2Extension {

/// Each operation returns a new vector and leaves `vec` unchanged.
glm::vec2 SetX(glm::vec2 vec, float x);
glm::vec2 SetY(glm::vec2 vec, float y);
/// (vec.x, vec.y, z).
glm::vec3 SetZ(glm::vec2 vec, float z);
glm::vec2 Add(glm::vec2 vec, glm::vec2 addition);
glm::vec2 Sub(glm::vec2 vec, glm::vec2 subtraction);
glm::vec2 ScaleByVector(glm::vec2 vec, glm::vec2 scaler);
glm::vec2 ScaleByScalar(glm::vec2 vec, float scalar);
/// 1 / component; a zero component gives an infinity.
glm::vec2 PerComponentReciprocal(glm::vec2 vec);

/// range.x + (range.y − range.x) × u, with u the run's uniform value in 0..1 (EngineRandom).
float YieldRangeRandom(glm::vec2 range);
/// The same with u = random.NextDouble() clamped to 0..1.
float YieldRangeRandom(glm::vec2 range, Random::ISystemRandom& random);

} // namespace Tarnvale::Utils::Vector2Extension
