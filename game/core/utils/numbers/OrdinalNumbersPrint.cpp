/*
 * Appends the English ordinal suffix to a positive number, choosing it from the last two digits
 * and then from the last one.
 */
#include "game/core/utils/numbers/OrdinalNumbersPrint.h"

namespace Tarnvale::Utils {

std::string OrdinalNumbersPrint::ToOrdinal(int num) {
    std::string text = std::to_string(num);
    if (num < 1)
        return text;
    // The teens must be tested first: 112 leaves 12 here and gets "th", while its last digit alone
    // would give "nd".
    switch (num % 100) {
    case 11:
    case 12:
    case 13: return text + "th";
    default: break;
    }
    switch (num % 10) {
    case 1: return text + "st";
    case 2: return text + "nd";
    case 3: return text + "rd";
    default: return text + "th";
    }
}

} // namespace Tarnvale::Utils
