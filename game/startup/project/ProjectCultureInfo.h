#pragma once

#include <string>

namespace Tarnvale::Startup {

/// The number conventions the process runs with. The engine's number text is culture-free
/// ("." decimal point, "12.5%"); this record states the choice and is what the start-up sets.
struct ProjectCultureInfo {
    /// 0: number, space, percent sign; 1: the percent sign directly after the number.
    int PercentPositivePattern = 0;
    std::string NumberDecimalSeparator = ".";

    /// The invariant culture.
    static ProjectCultureInfo Invariant() { return {}; }
    /// The culture of the process (the invariant one until the start-up sets another).
    static const ProjectCultureInfo& Current();
    static void SetCurrent(ProjectCultureInfo culture);

    /// `value` as a percentage with `decimals` decimals under this culture: 0.5 -> "50%" for pattern 1.
    std::string FormatPercent(double value, int decimals = 0) const;
};

} // namespace Tarnvale::Startup
