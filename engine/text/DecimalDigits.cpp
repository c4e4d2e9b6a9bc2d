/*
 * Turns numbers into exact decimal digits and rounds them as text. The factories take their digits
 * from std::to_chars, set scale so that the value reads 0.digits × 10^scale, and finish with
 * Normalize, which strips outer zeros. RoundToDigits cuts that text and normalizes again, so no
 * binary arithmetic touches the digits.
 */
#include "engine/text/DecimalDigits.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace Engine {
namespace {

// Reads the "d.ddde±x" text of std::to_chars in scientific form.
DecimalDigits FromScientificText(const char* first, const char* last, bool isFloatingPoint) {
    DecimalDigits result;
    result.isFloatingPoint = isFloatingPoint;
    const char* p = first;
    if (p != last && *p == '-') {
        result.negative = true;
        ++p;
    }
    int integerDigits = 0;
    bool seenPoint = false;
    for (; p != last && *p != 'e'; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        result.digits.push_back(*p);
        if (!seenPoint)
            ++integerDigits;
    }
    int exponent = 0;
    // std::from_chars accepts a minus sign but no plus, so a '+' has to be stepped over.
    if (p != last)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
    // "1.2345e+03" has one integer digit and exponent 3, so scale is 4: 0.12345 × 10^4 = 1234.5.
    result.scale = integerDigits + exponent;
    return result;
}

} // namespace

DecimalDigits DecimalDigits::FromInteger(std::int64_t value) { return FromScaled(value, 0); }

DecimalDigits DecimalDigits::FromScaled(std::int64_t unscaled, int fractionDigits) {
    DecimalDigits result;
    result.negative = unscaled < 0;
    // Unsigned negation keeps the most negative value exact.
    std::uint64_t magnitude = result.negative ? 0 - static_cast<std::uint64_t>(unscaled)
                                              : static_cast<std::uint64_t>(unscaled);
    std::array<char, 24> buffer{};
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude).ptr;
    result.digits.assign(buffer.data(), end);
    // 12345 with 2 fraction digits has five digits and scale 3, which is 123.45.
    result.scale = static_cast<int>(result.digits.size()) - fractionDigits;
    result.Normalize();
    return result;
}

// The value must be finite, since NaN and infinity have no digits to read; NumberText answers them
// before calling.
DecimalDigits DecimalDigits::FromDoubleExact(double value) {
    // 767 significant digits cover every double; more precision only adds zeros.
    std::array<char, 800> buffer{};
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, 770).ptr;
    DecimalDigits result = FromScientificText(buffer.data(), end, true);
    result.Normalize();
    return result;
}

DecimalDigits DecimalDigits::FromDoubleShortest(double value) {
    std::array<char, 40> buffer{};
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific).ptr;
    DecimalDigits result = FromScientificText(buffer.data(), end, true);
    result.Normalize();
    return result;
}

DecimalDigits DecimalDigits::FromFloatShortest(float value) {
    std::array<char, 32> buffer{};
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific).ptr;
    DecimalDigits result = FromScientificText(buffer.data(), end, true);
    result.Normalize();
    return result;
}

void DecimalDigits::RoundToDigits(int count) {
    if (count >= static_cast<int>(digits.size()))
        return;
    // The value is below a tenth of the last kept place, so it rounds to zero: 0.04 to 0 decimals
    // has scale -1 and count -1.
    if (count < 0) {
        digits.clear();
        Normalize();
        return;
    }
    // The digits are a magnitude, so the first dropped digit alone decides, and a half moves away
    // from zero.
    const bool up = digits[static_cast<size_t>(count)] >= '5';
    digits.resize(static_cast<size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            --i;
        // Only nines were kept, or nothing at all: 9.96 to two digits becomes "1" with scale 2,
        // which is 10.
        if (i < 0) {
            digits = "1";
            scale += 1;
        } else {
            digits[static_cast<size_t>(i)]++;
            // The nines passed over became zeros, so they are cut: "1299" rounded up is "13".
            digits.resize(static_cast<size_t>(i) + 1);
        }
    }
    Normalize();
}

void DecimalDigits::Normalize() {
    size_t leading = digits.find_first_not_of('0');
    if (leading == std::string::npos) {
        digits.clear();
        scale = 0;
        if (!isFloatingPoint)
            negative = false;
        return;
    }
    digits.erase(0, leading);
    // Each leading zero removed brings the first digit one place closer to the point, so scale
    // drops with it. Trailing zeros do not affect scale.
    scale -= static_cast<int>(leading);
    digits.erase(digits.find_last_not_of('0') + 1);
}

} // namespace Engine
