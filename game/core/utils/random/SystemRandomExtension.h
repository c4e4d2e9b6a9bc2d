#pragma once

#include "game/core/utils/random/ISystemRandom.h"

namespace Tarnvale::Utils::Random::SystemRandomExtension {

/// The next double as a float (0 included, 1 excluded, up to float rounding).
float NextFloat(ISystemRandom& random);
/// `min` + (`max` − `min`) × t, with t the next double as a float clamped to 0..1.
float NextFloat(ISystemRandom& random, float min, float max);
/// `min` + (`max` − `min`) × the next double.
double NextDouble(ISystemRandom& random, double min, double max);
/// Whether the next double is below 0.5.
bool NextBoolean(ISystemRandom& random);

} // namespace Tarnvale::Utils::Random::SystemRandomExtension
