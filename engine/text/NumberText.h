#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// Culture-free number text: "." as decimal point, "," as group separator, "-" as sign,
/// "NaN", "Infinity" and "-Infinity" for the special floating-point values.
///
/// Formats are the standard numeric ones: a letter and an optional precision of up to two digits.
/// - "" or "G[n]": general; n significant digits (default: every digit of an integer, the shortest
///   round-trip text of a float or double), scientific ("1.23E+03") when the exponent is ≥ n or < −4;
/// - "F[n]": fixed, n decimals (default 2); "N[n]": the same with groups of three ("12,345.00");
/// - "E[n]": scientific, n decimals (default 6), exponent of at least three digits ("1.500000E+003");
/// - "P[n]": percent, n decimals (default 2), "12.5%" and "-12.5 %";
/// - "D[n]": integers only, at least n digits with leading zeros.
/// Rounding is half away from zero on the exact decimal value. Lower-case letters give a lower-case "e".
/// Any other format throws FormatException naming the format.
class NumberText {
public:
    static std::string Format(int value, std::string_view format) { return Format(static_cast<long long>(value), format); }
    static std::string Format(long value, std::string_view format) { return Format(static_cast<long long>(value), format); }
    static std::string Format(long long value, std::string_view format);
    static std::string Format(float value, std::string_view format);
    static std::string Format(double value, std::string_view format);
    /// The exact decimal `unscaled` × 10^-`fractionDigits` (for amounts computed in decimal arithmetic).
    static std::string FormatDecimal(std::int64_t unscaled, int fractionDigits, std::string_view format);
};

} // namespace Engine
