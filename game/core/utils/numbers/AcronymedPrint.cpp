/*
 * Builds the short text of an amount from two parts, a number and a suffix. Both take their
 * thousands section from GetSectionIndex, which keeps the digits and the suffix in step. The
 * number is handled as a scaled integer until it is formatted, so no floating-point error can
 * creep in.
 */
#include <cstddef>
#include "game/core/utils/numbers/AcronymedPrint.h"

#include <algorithm>
#include <cstdint>

#include "engine/text/NumberText.h"
#include "game/core/utils/numbers/IntMath.h"

namespace Tarnvale::Utils {
namespace {

constexpr int SignificantDigits = 3;

std::int64_t PowerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

std::string AcronymedPrint::ToString(int value) {
    return GetNumberString(value) + std::string(GetNumberPostfix(value));
}

std::string AcronymedPrint::GetNumberString(int value) {
    // The quotient value / 1000^section stays an exact decimal: `value` units of 10^-fraction.
    const int fraction = SectionSize * GetSectionIndex(value);
    const std::int64_t unit = PowerOfTen(fraction);
    std::int64_t unscaled = value;
    int scale = fraction;
    int keep = -1;
    // Picks how many decimals leave three significant digits. Zero and negative values match no
    // case and pass through uncut.
    if (value >= 100 * unit)
        keep = 0;
    else if (value >= 10 * unit)
        keep = 1;
    else if (value >= unit)
        keep = 2;
    // Cutting the surplus digits here leaves the format nothing to round. For 12345, fraction is 3
    // and keep is 1, so 12345 / 100 = 123 at scale 1, which is 12.3.
    if (keep >= 0 && keep < scale) {
        unscaled /= PowerOfTen(scale - keep);
        scale = keep;
    }
    const std::string format = "G" + std::to_string(SignificantDigits);
    return Engine::NumberText::FormatDecimal(unscaled, scale, format);
}

std::string_view AcronymedPrint::GetNumberPostfix(int value) { return SectionPostfixes[static_cast<std::size_t>(GetSectionIndex(value))]; }

int AcronymedPrint::GetSectionIndex(int value) {
    const int last = static_cast<int>(SectionPostfixes.size()) - 1;
    // The digit count less one keeps 999 in section 0 and puts 1000 in section 1; the cap holds
    // ten-digit values at the last suffix.
    return std::min((IntMath::GetDigitsCount(value) - 1) / SectionSize, last);
}

} // namespace Tarnvale::Utils
