/*
 * Writes text to a string in the object and, with SDL video up, to SDL's clipboard too; reading
 * picks one of the two.
 */
#include "engine/platform/DesktopClipboard.h"

#include <SDL.h>

namespace Engine {
namespace {
bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
} // namespace

void DesktopClipboard::SetText(const std::string& text) {
    _fallback = text;
    if (HasVideo())
        SDL_SetClipboardText(text.c_str());
}

std::string DesktopClipboard::GetText() const {
    if (!HasVideo())
        return _fallback;
    char* text = SDL_GetClipboardText();
    // SDL's buffer must go back through SDL_free, so the text is copied out first.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

} // namespace Engine
