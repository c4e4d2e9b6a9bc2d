#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// An exact decimal number as a run of significant digits: value = ±0.d1d2d3… × 10^Scale.
/// The working form of every number format, so rounding happens once, on exact digits.
struct DecimalDigits {
    bool negative = false;
    /// Significant digits, no leading or trailing zeros; empty means zero.
    std::string digits;
    /// Position of the decimal point relative to the first digit (integer digits when ≥ 1).
    int scale = 0;
    /// Floating-point values keep the sign of a value that rounds to zero ("-0.00").
    bool isFloatingPoint = false;

    static DecimalDigits FromInteger(std::int64_t value);
    /// `unscaled` × 10^-`fractionDigits`, exactly.
    static DecimalDigits FromScaled(std::int64_t unscaled, int fractionDigits);
    /// Every digit of the binary value (a double has at most 767 of them).
    static DecimalDigits FromDoubleExact(double value);
    /// The fewest digits that read back as the same double.
    static DecimalDigits FromDoubleShortest(double value);
    /// The fewest digits that read back as the same float.
    static DecimalDigits FromFloatShortest(float value);

    bool IsZero() const { return digits.empty(); }

    /// Keeps the first `count` digits, rounding half away from zero; `count` ≤ 0 may give zero or 1 unit.
    void RoundToDigits(int count);
    /// Rounds to `fractionDigits` digits after the decimal point, half away from zero.
    void RoundToFraction(int fractionDigits) { RoundToDigits(scale + fractionDigits); }

private:
    void Normalize();
};

} // namespace Engine
