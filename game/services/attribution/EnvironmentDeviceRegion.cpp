/*
 * Finds a two-letter region in the locale variables of the process: TwoLetterIsoRegionName picks
 * the variable and RegionOf cuts the territory out of its value.
 */
#include <cctype>
#include <cstdlib>

#include "game/services/attribution/IDeviceRegion.h"

namespace Tarnvale::Services::Attribution {

std::string EnvironmentDeviceRegion::RegionOf(const std::string& locale) {
    auto underscore = locale.find('_');
    if (underscore == std::string::npos || underscore + 3 > locale.size())
        return "";
    std::string region = locale.substr(underscore + 1, 2);
    // For "en_GB.UTF-8" the underscore is at 2 and '.' at 5, so "GB" passes; "es_419" has '9' at 5
    // and gives "".
    const bool endsThere = underscore + 3 == locale.size() || locale[underscore + 3] == '.' || locale[underscore + 3] == '@';
    if (!endsThere || !std::isalpha(static_cast<unsigned char>(region[0])) ||
        !std::isalpha(static_cast<unsigned char>(region[1])))
        return "";
    for (char& c : region)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

std::string EnvironmentDeviceRegion::TwoLetterIsoRegionName() const {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives "" even when LANG
    // is en_GB.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return RegionOf(value);
    return "";
}

} // namespace Tarnvale::Services::Attribution
