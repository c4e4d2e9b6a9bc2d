#include "game/core/utils/numbers/IntMath.h"

#include <cstdint>

namespace Tarnvale::Utils {

int IntMath::GetDigitsCount(int value) {
    int digits = 1;
    while (value > 9) {
        value /= 10;
        ++digits;
    }
    return digits;
}

int IntMath::Pow(int x, unsigned int pow) {
    // Unsigned arithmetic wraps without undefined behaviour; the cast back is modular in C++20.
    std::uint32_t result = 1;
    std::uint32_t base = static_cast<std::uint32_t>(x);
    while (pow != 0) {
        if ((pow & 1u) != 0)
            result *= base;
        base *= base;
        pow >>= 1;
    }
    return static_cast<int>(result);
}

} // namespace Tarnvale::Utils
