/*
 * Filters an address, then hands it to SDL, turning either failure into a logged warning and
 * false.
 */
#include "engine/platform/DesktopStorePage.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Engine {

bool DesktopStorePage::IsAcceptedUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    // The bare scheme is refused too: it has 8 characters, so an address needs at least 9.
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0)
        return false;
    // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and fail the
    // control-character test.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

bool DesktopStorePage::Open(const std::string& url) {
    if (!IsAcceptedUrl(url)) {
        Log::Warning("Store page not opened: not an https address");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Store page could not be opened: {}", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Engine
