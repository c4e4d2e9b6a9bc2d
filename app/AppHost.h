#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/ScriptFile.h"
#include "engine/async/PlayerLoop.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class SceneLoopSystem;
class RenderSystem;
class TimelineSystem;
class AudioSystem;
class SdlMixerAudioDevice;
class FakeUtcClock;
class IUtcClock;
} // namespace Engine

namespace Tarnvale::App {

class IGame;
class Window;
class DebugConsole;
class FrameRenderer;
class ScriptRunner;

/// The running program: owns the application object, the frame loop and its engine systems
/// (scenes, render model, timelines, audio), the content type registries (with the UI, render,
/// audio and timeline types registered), the UI event system,
/// and, when there is a picture to make, the window with its renderer, the debug console and the
/// sound device. The game plugs in through IGame.
///
/// A frame: window events become pointer input, keyboard state and application events (what the
/// debug console takes goes to it only), the loop steps one frame
/// (the fixed frame time, kept to the wall clock, when headless or when a frame count is given,
/// else the measured time),
/// and the picture is drawn at the loop's rendering timing. When the run ends (the window closes,
/// the frame count is reached, or RequestQuit) the host raises the application pause, then quit,
/// as a phone would, writes the screenshot if asked, and stops the game.
class AppHost {
public:
    /// Sets up everything but the game and reads the content's sprites (the pictures from the
    /// build's art folder). Throws std::runtime_error when a window is needed and cannot open,
    /// FormatException naming the file for a bad sprite atlas or texture.
    ///
    /// With a script (`--script`, read by the caller): the run steps the fixed frame time without
    /// pacing to the wall clock, ignores the window's own input, waits between frames for the
    /// thread pool to be idle, and ends when the script does (exit code 3 when a step fails).
    explicit AppHost(AppOptions options, std::optional<ScriptFile> script = std::nullopt);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    /// Runs `game` until the end of the run; returns the process exit code.
    int Run(IGame& game);
    /// Ends the run after the current frame.
    void RequestQuit() { _quitRequested = true; }

    const AppOptions& Options() const { return _options; }
    Engine::Application& Application() { return _application; }
    Engine::PlayerLoop& Loop() { return _loop; }
    Engine::SceneManager& Scenes() { return _scenes; }
    Engine::ComponentTypeRegistry& Components() { return _components; }
    Engine::AssetTypeRegistry& Assets() { return _assets; }
    Engine::EventSystem& Events() { return _events; }
    /// Every sprite and texture of the content, read at start (also without a window).
    Engine::SpriteLibrary& Sprites() { return _sprites; }
    /// The keys held in the window; presses and releases are marked for the frame they came before.
    Engine::Keyboard& Keyboard() { return _keyboard; }
    /// The debug console (debug builds with a window only), else null.
    DebugConsole* Console() const { return _console.get(); }
    bool HasWindow() const { return _window != nullptr; }
    /// Seconds per frame when stepping at the fixed frame time.
    float FixedFrameTime() const;
    /// Frames run so far.
    long FrameCount() const { return _frameCount; }
    /// The run-wide seed (`--seed`, else the script's, else 1 in headless and scripted runs); none in
    /// a plain window run, whose engines take the OS entropy.
    std::optional<std::uint32_t> Seed() const { return _seed; }
    /// The clock the game reads: a fixed one advanced by each frame's unscaled time in headless and
    /// scripted runs (from the script's "utc", else FakeUtcClock's start); null: the system clock.
    std::shared_ptr<Engine::IUtcClock> UtcClock() const;
    /// Whether a script plays this run.
    bool IsScripted() const { return _script.has_value(); }
    /// The longest the host waits between frames of a scripted run for the thread pool.
    static constexpr int ScriptPoolWaitSeconds = 30;
    /// The exit code of a run whose script failed.
    static constexpr int ScriptFailedExitCode = 3;
    /// The exit code of a headless run whose game start-up failed (a broken config or scene).
    static constexpr int StartupFailedExitCode = 4;

private:
    struct Finger {
        SDL_FingerID id = 0;
        bool active = false;
        glm::vec2 position{0.0f};
    };

    void OpenWindow();
    void PollEvents();
    void HandlePointerEvent(const SDL_Event& event);
    void HandleKeyEvent(const SDL_Event& event);
    /// Backspace and the paste key of the focused text field.
    void HandleTextKey(const SDL_Event& event);
    void FeedPointers();
    void ApplyScreenSize();
    float NextFrameTime();
    void PaceFixedFrame();
    void EndRun();

    AppOptions _options;
    std::optional<ScriptFile> _script;
    std::unique_ptr<ScriptRunner> _runner;
    std::optional<std::uint32_t> _seed;
    std::shared_ptr<Engine::FakeUtcClock> _clock;
    Engine::Application _application;
    Engine::PlayerLoop _loop;
    Engine::PlayerLoop* _previousLoop = nullptr;
    Engine::SceneManager _scenes;
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    Engine::EventSystem _events;
    Engine::SpriteLibrary _sprites;
    Engine::Keyboard _keyboard;
    std::unique_ptr<Engine::SceneLoopSystem> _sceneSystem;
    std::unique_ptr<Engine::RenderSystem> _renderSystem;
    std::unique_ptr<Engine::TimelineSystem> _timelineSystem;
    std::unique_ptr<Engine::AudioSystem> _audioSystem;
    std::unique_ptr<Engine::SdlMixerAudioDevice> _audioDevice;
    std::unique_ptr<Window> _window;
    std::unique_ptr<DebugConsole> _console;
    std::unique_ptr<FrameRenderer> _frameRenderer;
    std::array<Finger, Engine::EventSystem::MaxPointers> _fingers{};
    glm::vec2 _mousePosition{0.0f};
    bool _mousePressed = false;
    bool _mouseSeen = false;
    bool _quitRequested = false;
    bool _minimized = false;
    long _frameCount = 0;
    Uint64 _lastCounter = 0;
    Uint64 _paceStart = 0;
};

} // namespace Tarnvale::App
