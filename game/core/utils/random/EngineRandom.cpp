#include "game/core/utils/random/EngineRandom.h"

#include <random>

#include "engine/core/RunSeed.h"

namespace Tarnvale::Utils::Random {
namespace {

std::mt19937& GlobalEngine() {
    // A seeded run seeds it with the run's seed itself, so making it draws nothing from the run's
    // sequence (the other engines' seeds do not hang on when this one is first used).
    static std::mt19937 engine(Engine::RunSeed::Get() ? *Engine::RunSeed::Get() : Engine::RunSeed::Next());
    return engine;
}

} // namespace

float EngineRandom::Value() {
    // Dividing by the largest output makes 1 reachable: the range is closed.
    return static_cast<float>(static_cast<double>(GlobalEngine()()) / static_cast<double>(std::mt19937::max()));
}

int EngineRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The 32-bit draw scaled onto the width: spread evenly, where a modulo would favour low values.
    const auto width = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t draw = GlobalEngine()();
    return static_cast<int>(minInclusive + static_cast<std::int64_t>((draw * width) >> 32));
}

float EngineRandom::Range(float minInclusive, float maxInclusive) {
    if (!(maxInclusive > minInclusive))
        return minInclusive;
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding may step past the top for wide ranges: the range stays closed, never beyond.
    return value > maxInclusive ? maxInclusive : value;
}

glm::vec3 EngineRandom::InsideUnitSphere() {
    // Rejection from the enclosing cube: uniform over the volume, about two draws of three values.
    while (true) {
        const glm::vec3 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1.0f)
            return point;
    }
}

void EngineRandom::SetSeed(std::uint32_t seed) { GlobalEngine().seed(seed); }

} // namespace Tarnvale::Utils::Random
