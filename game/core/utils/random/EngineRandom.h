#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace Tarnvale::Utils::Random {

/// The run's global uniform generator (main thread only). The default source of weighted choices
/// and range draws; start-up may seed it, tests pass their own sources instead.
class EngineRandom {
public:
    /// A float from 0 to 1, both ends included.
    static float Value();
    /// An integer from `minInclusive` up to, not including, `maxExclusive`; `minInclusive` when
    /// the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float from `minInclusive` to `maxInclusive`, both ends included (`minInclusive` when the
    /// range is empty or reversed).
    static float Range(float minInclusive, float maxInclusive);
    /// A point inside the sphere of radius 1 around the origin (its surface included), uniform
    /// over the volume.
    static glm::vec3 InsideUnitSphere();
    static void SetSeed(std::uint32_t seed);
};

} // namespace Tarnvale::Utils::Random
