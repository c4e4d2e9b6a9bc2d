#include "game/core/utils/random/SystemRandom.h"

#include "engine/core/Exceptions.h"
#include "engine/core/RunSeed.h"

namespace Tarnvale::Utils::Random {

SystemRandom::SystemRandom() : _engine(Engine::RunSeed::Next()) {}

SystemRandom::SystemRandom(std::uint32_t seed) : _engine(seed) {}

double SystemRandom::NextDouble() {
    // 53 random bits, written out rather than left to the library's distribution, whose
    // results differ between standard libraries.
    const std::uint64_t high = _engine() >> 5;
    const std::uint64_t low = _engine() >> 6;
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive < 0)
        throw Engine::ArgumentOutOfRangeException("maxExclusive must not be negative (Parameter 'maxExclusive')");
    const int value = static_cast<int>(NextDouble() * maxExclusive);
    return value < maxExclusive ? value : maxExclusive - (maxExclusive > 0 ? 1 : 0);
}

} // namespace Tarnvale::Utils::Random
