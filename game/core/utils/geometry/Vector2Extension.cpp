/*
 * Small arithmetic helpers on two-component vectors, taken by value so the caller's vector stays
 * as it was. The two random draws treat the vector as a range from x to y, one using the global
 * generator and the other a generator passed in.
 */
#include "game/core/utils/geometry/Vector2Extension.h"

#include <algorithm>

#include "game/core/utils/random/EngineRandom.h"

namespace Tarnvale::Utils::Vector2Extension {

glm::vec2 SetX(glm::vec2 vec, float x) { return {x, vec.y}; }
glm::vec2 SetY(glm::vec2 vec, float y) { return {vec.x, y}; }
glm::vec3 SetZ(glm::vec2 vec, float z) { return {vec.x, vec.y, z}; }
glm::vec2 Add(glm::vec2 vec, glm::vec2 addition) { return vec + addition; }
glm::vec2 Sub(glm::vec2 vec, glm::vec2 subtraction) { return vec - subtraction; }
glm::vec2 ScaleByVector(glm::vec2 vec, glm::vec2 scaler) { return vec * scaler; }
glm::vec2 ScaleByScalar(glm::vec2 vec, float scalar) { return vec * scalar; }
glm::vec2 PerComponentReciprocal(glm::vec2 vec) { return {1.0f / vec.x, 1.0f / vec.y}; }

// With range (2, 6) and a draw of 0.25 the result is 3; a reversed range works too, running
// downwards from x.
float YieldRangeRandom(glm::vec2 range) { return range.x + (range.y - range.x) * Random::EngineRandom::Value(); }

float YieldRangeRandom(glm::vec2 range, Random::ISystemRandom& random) {
    // Narrowing to float can round a double just below 1 up to 1, so range.y can come out as well.
    const float u = std::clamp(static_cast<float>(random.NextDouble()), 0.0f, 1.0f);
    return range.x + (range.y - range.x) * u;
}

} // namespace Tarnvale::Utils::Vector2Extension
