#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "game/core/utils/random/ProbabilityCalculator.h"

namespace Tarnvale::Utils::Random::ReadOnlyListExtension {

/// A weighted random element of `list` (see ProbabilityCalculator); `random` may be null.
/// Throws ArgumentOutOfRangeException "Length is zero" for an empty list.
template <typename T>
const T& Yield(std::span<const T> list, IRandom* random = nullptr) {
    return list[static_cast<std::size_t>(ProbabilityCalculator::GetChoiceIndexWithWeights(list, random))];
}

template <typename T>
const T& Yield(const std::vector<T>& list, IRandom* random = nullptr) {
    return Yield(std::span<const T>(list), random);
}

} // namespace Tarnvale::Utils::Random::ReadOnlyListExtension
