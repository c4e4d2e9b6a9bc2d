/*
 * Rounds an amount down to a few leading digits, using its digit count to decide how many trailing
 * digits become zero.
 */
#include "game/core/utils/numbers/PrettyRounding.h"

#include "game/core/utils/numbers/IntMath.h"

namespace Tarnvale::Utils {

int PrettyRounding::Round(int source) {
    if (source < 10)
        return source;
    if (source < 1000)
        return source - source % 10;
    const int d = IntMath::GetDigitsCount(source);
    const int c = d - d % 3 - 3;
    const int r = source - source % IntMath::Pow(10, static_cast<unsigned int>(c));
    // For 12345, d is 5, c is 0 and e is 2, giving 12300. For 1234567, c is 3 and e is 5, so
    // 1234000 becomes 1200000.
    const int e = d - 2 - (d - 1) % 3;
    return r - r % IntMath::Pow(10, static_cast<unsigned int>(e));
}

} // namespace Tarnvale::Utils
