#pragma once

#include <cstdint>
#include <random>

#include "game/core/utils/random/ISystemRandom.h"

namespace Tarnvale::Utils::Random {

/// The game's generator: a Mersenne twister, so one seed gives the same draws on every platform.
class SystemRandom : public ISystemRandom {
public:
    /// Seeded from the run-wide seed source (Engine::RunSeed): the OS entropy unless the run set a seed.
    SystemRandom();
    explicit SystemRandom(std::uint32_t seed);

    double NextDouble() override;
    int Next(int maxExclusive) override;

private:
    std::mt19937 _engine;
};

} // namespace Tarnvale::Utils::Random
