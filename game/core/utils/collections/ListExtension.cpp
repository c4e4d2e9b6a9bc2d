/*
 * Adds up int, float or double vectors by index, giving 0 for an empty one.
 */
#include <cstddef>
#include "game/core/utils/collections/ListExtension.h"

#include <cstdint>

namespace Tarnvale::Utils::ListExtension {

int SumNonAlloc(const std::vector<int>& list) {
    // Unsigned addition wraps without undefined behaviour.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        sum += static_cast<std::uint32_t>(list[i]);
    // For example, 2147483647 + 1 is 2147483648 unsigned and comes back as −2147483648.
    return static_cast<int>(sum);
}

float SumNonAlloc(const std::vector<float>& list) {
    // The running total is a float, so small terms can vanish: 16777216 + 1 stays 16777216.
    float sum = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i)
        sum += list[i];
    return sum;
}

double SumNonAlloc(const std::vector<double>& list) {
    double sum = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i)
        sum += list[i];
    return sum;
}

} // namespace Tarnvale::Utils::ListExtension
