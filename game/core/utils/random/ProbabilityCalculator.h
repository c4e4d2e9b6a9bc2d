#pragma once

#include <span>
#include <type_traits>
#include <vector>

#include "game/core/utils/random/IRandom.h"
#include "game/core/utils/random/IWeightProvider.h"

namespace Tarnvale::Utils::Random {

/// Weighted random choice by index. Entry i owns the draws above the sum of the weights before it
/// and up to that sum plus its own weight, so its chance is its weight over the total; a draw of 0
/// belongs to the first entry with a positive weight. Allocates nothing.
class ProbabilityCalculator {
public:
    /// The source used when a caller passes no random: an EngineRandomImpl made on first use.
    static IRandom& DefaultRandom();

    /// Throws ArgumentOutOfRangeException "Length is zero" for no entries; a single entry is
    /// returned without a draw. Otherwise draws once from `random` over the total weight and always
    /// returns an entry; when no weight is positive that is entry 0.
    static int GetChoiceIndexWithWeights(const IWeightProvider& weights, IRandom& random);

    /// `random` may be null (DefaultRandom).
    static int GetChoiceIndexWithWeights(IRandom* random, std::span<const float> weights);
    static int GetChoiceIndexWithWeights(std::span<const int> weights, IRandom* random = nullptr);
    static int GetChoiceIndexWithWeights(const std::vector<int>& weights, IRandom* random = nullptr) {
        return GetChoiceIndexWithWeights(std::span<const int>(weights), random);
    }

    /// Items with `GetWeight()`; `random` may be null.
    template <typename T>
    static int GetChoiceIndexWithWeights(std::span<const T> weights, IRandom* random = nullptr) {
        return GetChoiceIndexWithWeights(WeightListWeightProvider<T>(weights), EnsureNonNullRandom(random));
    }
    template <typename T>
    static int GetChoiceIndexWithWeights(const std::vector<T>& weights, IRandom* random = nullptr) {
        return GetChoiceIndexWithWeights(std::span<const T>(weights), random);
    }

    /// Items weighted by `weightsFunc(item)`; `random` may be null.
    template <typename T, typename WeightsFunc>
        requires std::is_invocable_r_v<float, const WeightsFunc&, const T&>
    static int GetChoiceIndexWithWeights(std::span<const T> items, const WeightsFunc& weightsFunc,
                                         IRandom* random = nullptr) {
        return GetChoiceIndexWithWeights(FuncWeightProvider<T, WeightsFunc>(items, weightsFunc),
                                         EnsureNonNullRandom(random));
    }
    template <typename T, typename WeightsFunc>
        requires std::is_invocable_r_v<float, const WeightsFunc&, const T&>
    static int GetChoiceIndexWithWeights(const std::vector<T>& items, const WeightsFunc& weightsFunc,
                                         IRandom* random = nullptr) {
        return GetChoiceIndexWithWeights(std::span<const T>(items), weightsFunc, random);
    }

private:
    static IRandom& EnsureNonNullRandom(IRandom* random) { return random != nullptr ? *random : DefaultRandom(); }
};

} // namespace Tarnvale::Utils::Random
