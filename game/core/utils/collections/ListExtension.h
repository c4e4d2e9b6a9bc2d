#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "game/core/utils/random/ISystemRandom.h"

namespace Tarnvale::Utils::ListExtension {

/// Sum in index order from 0, re-reading the size each step; int sums wrap. Allocates nothing.
int SumNonAlloc(const std::vector<int>& list);
float SumNonAlloc(const std::vector<float>& list);
double SumNonAlloc(const std::vector<double>& list);

/// Shuffles in place, every order equally likely for a uniform `random`: while n > 1, k = Next(n),
/// n − 1, swap n and k. Lists of 0 or 1 elements draw nothing.
template <typename T>
void Shuffle(std::vector<T>& list, Random::ISystemRandom& random) {
    std::size_t n = list.size();
    while (n > 1) {
        const std::size_t k = static_cast<std::size_t>(random.Next(static_cast<int>(n)));
        --n;
        T value = std::move(list[k]);
        list[k] = std::move(list[n]);
        list[n] = std::move(value);
    }
}

} // namespace Tarnvale::Utils::ListExtension
