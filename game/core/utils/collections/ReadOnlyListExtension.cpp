/*
 * Adds up spans of int, float or double by index, reading the caller's storage without copying it;
 * an empty span gives 0.
 */
#include <cstddef>
#include "game/core/utils/collections/ReadOnlyListExtension.h"

#include <cstdint>

namespace Tarnvale::Utils::ReadOnlyListExtension {

int SumNonAlloc(std::span<const int> list) {
    // Signed overflow would be undefined; unsigned wraps, and negatives still work: −1 becomes
    // 4294967295, and adding 1 gives 0.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        sum += static_cast<std::uint32_t>(list[i]);
    return static_cast<int>(sum);
}

float SumNonAlloc(std::span<const float> list) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i)
        sum += list[i];
    return sum;
}

double SumNonAlloc(std::span<const double> list) {
    double sum = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i)
        sum += list[i];
    return sum;
}

} // namespace Tarnvale::Utils::ReadOnlyListExtension
