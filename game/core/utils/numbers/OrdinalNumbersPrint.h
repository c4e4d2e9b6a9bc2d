#pragma once

#include <string>

namespace Tarnvale::Utils {

/// English ordinal numbers.
class OrdinalNumbersPrint {
public:
    /// "1st", "2nd", "3rd", "4th", "11th", "112th"; values below 1 are printed without a suffix.
    static std::string ToOrdinal(int num);
};

} // namespace Tarnvale::Utils
