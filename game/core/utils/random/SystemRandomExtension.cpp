/*
 * Turns the next double of a random source into floats, ranged numbers and coin flips, drawing one
 * number from the source per call.
 */
#include "game/core/utils/random/SystemRandomExtension.h"

#include <algorithm>

namespace Tarnvale::Utils::Random::SystemRandomExtension {

float NextFloat(ISystemRandom& random) { return static_cast<float>(random.NextDouble()); }

float NextFloat(ISystemRandom& random, float min, float max) {
    // The cast can round a double just below 1 up to 1.0f, so `max` itself can come out.
    const float t = std::clamp(static_cast<float>(random.NextDouble()), 0.0f, 1.0f);
    return min + (max - min) * t;
}

double NextDouble(ISystemRandom& random, double min, double max) { return min + (max - min) * random.NextDouble(); }

bool NextBoolean(ISystemRandom& random) { return random.NextDouble() < 0.5; }

} // namespace Tarnvale::Utils::Random::SystemRandomExtension
