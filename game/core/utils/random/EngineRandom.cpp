#include "game/core/utils/random/EngineRandom.h"

#include <random>

namespace Tarnvale::Utils::Random {
namespace {

std::mt19937& GlobalEngine() {
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

} // namespace

float EngineRandom::Value() {
    // Dividing by the largest output makes 1 reachable: the range is closed.
    return static_cast<float>(static_cast<double>(GlobalEngine()()) / static_cast<double>(std::mt19937::max()));
}

void EngineRandom::SetSeed(std::uint32_t seed) { GlobalEngine().seed(seed); }

} // namespace Tarnvale::Utils::Random
