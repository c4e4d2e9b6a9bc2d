/*
 * Reads the device language from the environment, taking the first variable that is set and not
 * empty.
 */
#include "engine/localization/SystemLanguage.h"

#include <cstdlib>

namespace Engine {

std::string SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const std::string text = value;
        // This ends the search: LC_ALL=C gives an empty result even when LANG names a language.
        if (text == "C" || text == "POSIX" || text.rfind("C.", 0) == 0)
            return std::string();
        return text;
    }
    return std::string();
}

} // namespace Engine
