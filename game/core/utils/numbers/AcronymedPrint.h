#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Tarnvale::Utils {

/// The short form of an amount with a thousands suffix: 999, 1.05k, 12.3k, 123k, 1.23m.
/// Digits are truncated, not rounded (1999 is "1.99k"); there is no suffix above "m", so a billion
/// prints as "1E+03m"; negative values never get a suffix.
class AcronymedPrint {
public:
    static constexpr int SectionSize = 3;
    static constexpr std::array<std::string_view, 3> SectionPostfixes{"", "k", "m"};

    static std::string ToString(int value);

private:
    static std::string GetNumberString(int value);
    static std::string_view GetNumberPostfix(int value);
    static int GetSectionIndex(int value);
};

} // namespace Tarnvale::Utils
