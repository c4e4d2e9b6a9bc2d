/*
 * Keeps the application's life-cycle state and passes each change on to the registered handlers.
 * The state is stored before the handlers run, so a handler that asks the application sees the new
 * value. Pause and focus are raised on every call, even with an unchanged value.
 */
#include "engine/platform/Application.h"

#include <cstdlib>

namespace Engine {

Application::Application()
    : _persistentDataPath(DefaultPersistentDataPath()),
#ifdef NDEBUG
      _isDebugBuild(false)
#else
      _isDebugBuild(true)
#endif
{
}

void Application::RaisePause(bool isPaused) {
    _isPaused = isPaused;
    _pause.Raise(isPaused);
}

void Application::RaiseFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    _focus.Raise(hasFocus);
}

void Application::RaiseQuit() {
    if (_isQuitting)
        return;
    // Set before raising, so a handler that calls RaiseQuit again returns at once instead of
    // recursing.
    _isQuitting = true;
    _quit.Raise();
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    _persistentDataPath = std::move(path);
}

std::filesystem::path Application::DefaultPersistentDataPath() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tarnvale";
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tarnvale";
    return std::filesystem::current_path() / ".tarnvale";
}

} // namespace Engine
