#include "game/core/utils/random/EngineRandomImpl.h"

#include "game/core/utils/random/EngineRandom.h"

namespace Tarnvale::Utils::Random {

float EngineRandomImpl::NextFloat(float maxValue) {
    // Both ends can come out; ProbabilityCalculator gives 0 and maxValue to real entries.
    return EngineRandom::Value() * maxValue;
}

} // namespace Tarnvale::Utils::Random
