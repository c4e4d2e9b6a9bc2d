/*
 * Keeps the number conventions of the process in one static object and formats percentages by
 * them.
 */
#include "game/startup/project/ProjectCultureInfo.h"

#include "engine/text/NumberText.h"

namespace Tarnvale::Startup {

namespace {
// Created on first use, so it is ready whatever the order of static initialisation.
ProjectCultureInfo& CurrentCulture() {
    static ProjectCultureInfo culture;
    return culture;
}
} // namespace

const ProjectCultureInfo& ProjectCultureInfo::Current() {
    return CurrentCulture();
}

void ProjectCultureInfo::SetCurrent(ProjectCultureInfo culture) {
    CurrentCulture() = std::move(culture);
}

std::string ProjectCultureInfo::FormatPercent(double value, int decimals) const {
    // 0.125 with one decimal becomes "12.5"; a "," separator makes it "12,5", and pattern 0 ends
    // it as "12,5 %".
    std::string number = Engine::NumberText::Format(value * 100.0, "F" + std::to_string(decimals));
    if (NumberDecimalSeparator != ".")
        if (auto dot = number.find('.'); dot != std::string::npos)
            number.replace(dot, 1, NumberDecimalSeparator);
    return number + (PercentPositivePattern == 1 ? "%" : " %");
}

} // namespace Tarnvale::Startup
