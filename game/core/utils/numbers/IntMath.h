#pragma once

namespace Tarnvale::Utils {

/// Integer helpers for the number formats.
class IntMath {
public:
    /// Decimal digits of `value`; at least 1, and 1 for zero and every negative value.
    static int GetDigitsCount(int value);
    /// `x` to the power `pow` in 32-bit arithmetic that wraps on overflow; `pow` = 0 gives 1.
    static int Pow(int x, unsigned int pow);
};

} // namespace Tarnvale::Utils
