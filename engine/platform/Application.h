#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/Callbacks.h"
#include "engine/platform/DebugOptions.h"

namespace Engine {

/// The running application as the game sees it: the life-cycle events the front end raises
/// (pause, focus, quit), where data lives, and the player settings the engine applies.
/// The app owns one instance and hands it to whoever needs it. Main thread only.
class Application {
public:
    Application();

    /// Raised with true when the app goes to the background and false when it comes back.
    Callbacks<bool>& PauseCallbacks() { return _pause; }
    /// Raised with false when the window loses focus and true when it gets it back.
    Callbacks<bool>& FocusCallbacks() { return _focus; }
    /// Raised once when the app is about to quit.
    Callbacks<>& QuitCallbacks() { return _quit; }

    /// Called by the front end when the OS suspends or resumes the app.
    void RaisePause(bool isPaused);
    /// Called by the front end when focus changes.
    void RaiseFocus(bool hasFocus);
    /// Called by the front end once, before the run ends; later calls do nothing.
    void RaiseQuit();
    bool IsPaused() const { return _isPaused; }
    bool HasFocus() const { return _hasFocus; }
    bool IsQuitting() const { return _isQuitting; }

    /// Where saves, preferences and SDK records go: `$XDG_DATA_HOME/tarnvale`, else
    /// `~/.local/share/tarnvale`, unless the app set another folder (`--data-dir`).
    const std::filesystem::path& PersistentDataPath() const { return _persistentDataPath; }
    void SetPersistentDataPath(std::filesystem::path path);
    /// The default persistent-data folder from the environment (see PersistentDataPath).
    static std::filesystem::path DefaultPersistentDataPath();

    /// The content root (`content/` of the repository by default).
    const std::filesystem::path& ContentRoot() const { return _contentRoot; }
    void SetContentRoot(std::filesystem::path path) { _contentRoot = std::move(path); }
    /// `<content root>/StreamingAssets`, where "Configs.json" lives.
    std::filesystem::path StreamingAssetsPath() const { return _contentRoot / "StreamingAssets"; }

    /// The application's version text, e.g. "0.1.0".
    const std::string& Version() const { return _version; }
    void SetVersion(std::string version) { _version = std::move(version); }

    /// The store's identifier of the application ("com.tarnvale.game"), from the build setting
    /// "ApplicationIdentifier"; empty when the build sets none.
    static constexpr const char* ApplicationIdentifierSetting = "ApplicationIdentifier";
    const std::string& ApplicationIdentifier() const { return _applicationIdentifier; }
    void SetApplicationIdentifier(std::string identifier) { _applicationIdentifier = std::move(identifier); }

    /// True in a debug build of the player; the app may force it for a run.
    bool IsDebugBuild() const { return _isDebugBuild; }
    void SetIsDebugBuild(bool value) { _isDebugBuild = value; }

    /// The frame rate the frame loop aims at; -1 means the platform default.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    /// True when the run shows a window the player can use (set by the front end when it opens
    /// one); false for a headless run, also one that draws a picture offscreen. Screens that
    /// need an answer from the player ask only when this holds.
    bool HasWindow() const { return _hasWindow; }
    void SetHasWindow(bool value) { _hasWindow = value; }
    /// True when the run draws its frames (a window, or a headless run that takes a picture).
    bool DrawsFrames() const { return _drawsFrames; }
    void SetDrawsFrames(bool value) { _drawsFrames = value; }

    /// Whether more than one touch is delivered to the UI at a time.
    bool MultiTouchEnabled() const { return _multiTouchEnabled; }
    void SetMultiTouchEnabled(bool value) { _multiTouchEnabled = value; }

    /// The option containers the debug console shows (a window run of a debug build draws it).
    DebugOptionRegistry& DebugOptions() { return _debugOptions; }

private:
    DebugOptionRegistry _debugOptions;
    Callbacks<bool> _pause;
    Callbacks<bool> _focus;
    Callbacks<> _quit;
    bool _isPaused = false;
    bool _hasFocus = true;
    bool _isQuitting = false;
    std::filesystem::path _persistentDataPath;
    std::filesystem::path _contentRoot = "content";
    std::string _version = "0.1.0";
    std::string _applicationIdentifier;
    bool _isDebugBuild;
    int _targetFrameRate = -1;
    bool _multiTouchEnabled = true;
    bool _hasWindow = false;
    bool _drawsFrames = false;
};

} // namespace Engine
