#include "game/core/utils/random/ProbabilityCalculator.h"

#include "engine/core/Exceptions.h"
#include "game/core/utils/random/EngineRandomImpl.h"

namespace Tarnvale::Utils::Random {

IRandom& ProbabilityCalculator::DefaultRandom() {
    static EngineRandomImpl random;
    return random;
}

int ProbabilityCalculator::GetChoiceIndexWithWeights(const IWeightProvider& weights, IRandom& random) {
    const int count = weights.Count();
    if (count == 0)
        throw Engine::ArgumentOutOfRangeException("Length is zero (Parameter 'weights')");
    if (count == 1)
        return 0;

    float total = 0.0f;
    for (int i = 0; i < count; ++i)
        total += weights.GetWeightAtIdx(i);

    const float r = random.NextFloat(total);
    // Bounds are summed in the same order as the total, so the last positive entry ends exactly
    // at the total and a draw equal to it is that entry's.
    float lower = 0.0f;
    int firstPositive = -1;
    int lastPositive = -1;
    for (int i = 0; i < count; ++i) {
        const float weight = weights.GetWeightAtIdx(i);
        const float upper = lower + weight;
        if (weight > 0.0f) {
            if (firstPositive < 0)
                firstPositive = i;
            lastPositive = i;
        }
        if (r > lower && r <= upper)
            return i;
        lower = upper;
    }
    // Sources that include 0 (and broken ones past the total) still pick a real entry.
    if (firstPositive < 0)
        return 0;
    return r <= 0.0f ? firstPositive : lastPositive;
}

int ProbabilityCalculator::GetChoiceIndexWithWeights(IRandom* random, std::span<const float> weights) {
    return GetChoiceIndexWithWeights(FloatWeightProvider(weights), EnsureNonNullRandom(random));
}

int ProbabilityCalculator::GetChoiceIndexWithWeights(std::span<const int> weights, IRandom* random) {
    return GetChoiceIndexWithWeights(IntWeightProvider(weights), EnsureNonNullRandom(random));
}

} // namespace Tarnvale::Utils::Random
