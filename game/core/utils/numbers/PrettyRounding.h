#pragma once

namespace Tarnvale::Utils {

/// Truncates a large amount to a round figure for display.
class PrettyRounding {
public:
    /// Values below 10 (negatives included) unchanged; below 1000 without the units digit; larger values
    /// truncated (never rounded up) to 2 significant digits at 4, 7 or 10 digits and 3 otherwise.
    static int Round(int source);
};

} // namespace Tarnvale::Utils
