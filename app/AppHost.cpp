#include "app/AppHost.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>


#include "app/DebugConsole.h"
#include "app/FontList.h"
#include "app/FrameRenderer.h"
#include "app/IGame.h"
#include "app/ScriptRunner.h"
#include "app/Window.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/async/ThreadPool.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/RunSeed.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/timeline/TimelineRegistration.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRegistration.h"

#ifndef TARN_SOURCE_DIR
#define TARN_SOURCE_DIR "."
#endif
#ifndef TARN_ART_DIR
#define TARN_ART_DIR "art"
#endif

namespace Tarnvale::App {

namespace {

constexpr int kDefaultFps = 60;
constexpr float kMaxFrameTime = 0.1f;

// The shared pool and the network workers (the local backend answers their requests), waited for
// until both are idle at once, as work on one can post to the other.
bool PoolsIdle(std::chrono::milliseconds timeout) {
    Engine::ThreadPool& shared = Engine::ThreadPool::Shared();
    Engine::ThreadPool& network = Engine::HttpClient::NetworkPool();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0 || !shared.WaitIdle(left) || !network.WaitIdle(left))
            return false;
        if (shared.IsIdle() && network.IsIdle())
            return true;
    }
}

// Holds both pools while it lives: what the main thread posts meanwhile runs only in RunUntilIdle
// or once it ends.
class PoolsHeld {
public:
    explicit PoolsHeld(bool hold) : _hold(hold) { Set(hold); }
    ~PoolsHeld() { Release(); }
    PoolsHeld(const PoolsHeld&) = delete;
    PoolsHeld& operator=(const PoolsHeld&) = delete;

    /// Lets the pools work until both are idle, then holds them again; false once `timeout` passes.
    bool RunUntilIdle(std::chrono::milliseconds timeout) {
        if (_hold)
            Set(false);
        const bool idle = PoolsIdle(timeout);
        if (_hold)
            Set(true);
        return idle;
    }

    void Release() {
        if (_hold)
            Set(false);
        _hold = false;
    }

private:
    static void Set(bool held) {
        Engine::ThreadPool::Shared().SetHeld(held);
        Engine::HttpClient::NetworkPool().SetHeld(held);
    }
    bool _hold;
};

bool HasScreenshotStep(const std::optional<ScriptFile>& script) {
    if (!script)
        return false;
    return std::any_of(script->Steps.begin(), script->Steps.end(),
                       [](const ScriptStep& step) { return step.Type == ScriptStep::Kind::Screenshot; });
}

} // namespace

AppHost::AppHost(AppOptions options, std::optional<ScriptFile> script)
    : _options(std::move(options)), _script(std::move(script)) {
    // One seed for every random engine of a run that must play the same each time.
    _seed = _options.Seed ? _options.Seed : _script && _script->Seed ? _script->Seed : std::optional<std::uint32_t>();
    if (!_seed && (_options.Headless || _script))
        _seed = 1;
    Engine::RunSeed::Set(_seed);
    if (_options.Headless || _script) {
        _clock = std::make_shared<Engine::FakeUtcClock>();
        if (_script && _script->Utc)
            _clock->Set(*_script->Utc);
    }
    _previousLoop = Engine::PlayerLoop::SetCurrent(&_loop);
    _application.SetContentRoot(_options.Content ? *_options.Content : std::filesystem::path(TARN_SOURCE_DIR) / "content");
    if (_options.DataDir)
        _application.SetPersistentDataPath(*_options.DataDir);
    if (_options.DebugBuild)
        _application.SetIsDebugBuild(*_options.DebugBuild);
    _sceneSystem = std::make_unique<Engine::SceneLoopSystem>(_loop, _scenes);
    _renderSystem = std::make_unique<Engine::RenderSystem>(_loop);
    _timelineSystem = std::make_unique<Engine::TimelineSystem>(_loop);
    _audioSystem = std::make_unique<Engine::AudioSystem>(_loop);
    Engine::RegisterUiTypes(_components);
    Engine::RegisterRenderTypes(_components, _assets);
    Engine::RegisterAudioTypes(_components, _assets);
    Engine::RegisterTimelineTypes(_components, _assets);
    {
        Engine::ContentDatabase content(_application.ContentRoot(), _components, _assets, _scenes);
        _sprites.Load(content, TARN_ART_DIR);
    }
    _events.SetMultiTouchEnabled(_application.MultiTouchEnabled());
    if (!_options.Headless || _options.Screenshot || HasScreenshotStep(_script))
        OpenWindow();
    if (!_options.Headless) {
        _audioDevice = Engine::SdlMixerAudioDevice::Open();
        Engine::AudioSystem::SetDevice(_audioDevice.get());
    }
    ApplyScreenSize();
}

AppHost::~AppHost() {
    _runner.reset();
    Engine::RunSeed::Set(std::nullopt);
    Engine::AudioSystem::SetDevice(nullptr);
    _frameRenderer.reset();
    _console.reset();
    _window.reset();
    _audioDevice.reset();
    Engine::PlayerLoop::SetCurrent(_previousLoop);
}

void AppHost::OpenWindow() {
    if (_options.Headless && !SDL_getenv("SDL_VIDEODRIVER"))
        // A headless run that takes a picture needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    _window = std::make_unique<Window>("Tarnvale", _options.Width, _options.Height, _options.Headless,
                                       !_options.Headless && !_options.SizeChosen);
    // A headless picture has nobody in front of it to answer a question.
    _application.SetHasWindow(!_options.Headless);
    _application.SetDrawsFrames(true);
    _frameRenderer = std::make_unique<FrameRenderer>(_loop, *_window, DefaultFontFile(_application.ContentRoot()), _sprites);
    _frameRenderer->SetDebugLines(_application.IsDebugBuild());
    if (_application.IsDebugBuild() && !_options.Headless) {
        _console = std::make_unique<DebugConsole>(_window->Handle(), _window->Context());
        _frameRenderer->SetConsole(_console.get());
        _console->SetOptions(&_application.DebugOptions());
    }
}

float AppHost::FixedFrameTime() const {
    const int fps = _application.TargetFrameRate() > 0 ? _application.TargetFrameRate() : kDefaultFps;
    return 1.0f / float(fps);
}

void AppHost::ApplyScreenSize() {
    const glm::vec2 size = _window ? glm::vec2(_window->DrawableSize()) : glm::vec2(_options.Width, _options.Height);
    if (size == Engine::Canvas::ScreenSize() && size == Engine::Camera::ScreenSize())
        return;
    Engine::Camera::SetScreenSize(size);
    Engine::Canvas::SetScreenSize(size);
}

std::shared_ptr<Engine::IUtcClock> AppHost::UtcClock() const { return _clock; }

float AppHost::NextFrameTime() {
    if (!_window || _options.Frames || _script)
        return FixedFrameTime();
    const Uint64 now = SDL_GetPerformanceCounter();
    const float elapsed = _lastCounter ? float(double(now - _lastCounter) / double(SDL_GetPerformanceFrequency())) : FixedFrameTime();
    _lastCounter = now;
    return std::clamp(elapsed, 0.0f, kMaxFrameTime);
}

// A run at the fixed frame time keeps to the wall clock as a device would: stepped time must not
// outrun the save writes and the config read, which finish in real time on the thread pool.
void AppHost::PaceFixedFrame() {
    // A script waits for the thread pool between frames instead.
    if ((_window && !_options.Frames) || _script)
        return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    if (!_paceStart)
        _paceStart = SDL_GetPerformanceCounter();
    const Uint64 due = _paceStart + Uint64(double(_frameCount) * double(FixedFrameTime()) * double(frequency));
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < due)
        SDL_Delay(Uint32(double(due - now) * 1000.0 / double(frequency)));
}

void AppHost::HandlePointerEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            _mousePosition = _window->ToPixels(event.motion.x, event.motion.y);
            _mouseSeen = true;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            _mousePosition = _window->ToPixels(event.button.x, event.button.y);
            _mousePressed = event.type == SDL_MOUSEBUTTONDOWN;
            _mouseSeen = true;
            // Sent at once, so a press and release within one frame still clicks.
            _events.ProcessPointer(0, _mousePosition, _mousePressed);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const glm::vec2 size(_window->DrawableSize());
        const glm::vec2 position{event.tfinger.x * size.x, (1.0f - event.tfinger.y) * size.y};
        auto slot = std::find_if(_fingers.begin(), _fingers.end(),
                                 [&](const Finger& f) { return f.active && f.id == event.tfinger.fingerId; });
        if (slot == _fingers.end() && event.type == SDL_FINGERDOWN)
            slot = std::find_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return !f.active; });
        if (slot == _fingers.end())
            break;
        const int pointer = int(slot - _fingers.begin());
        slot->id = event.tfinger.fingerId;
        slot->position = position;
        slot->active = event.type != SDL_FINGERUP;
        if (event.type != SDL_FINGERMOTION)
            _events.ProcessPointer(pointer, position, slot->active);
        break;
    }
    default:
        break;
    }
}

void AppHost::HandleKeyEvent(const SDL_Event& event) {
    // A held key repeats its press; the state already says it is down.
    if (event.key.repeat)
        return;
    _keyboard.SetKey(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
}

void AppHost::HandleTextKey(const SDL_Event& event) {
    Engine::InputField* field = Engine::InputField::Focused();
    if (!field)
        return;
    if (event.key.keysym.sym == SDLK_BACKSPACE) {
        field->Backspace();
    } else if (event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) && !event.key.repeat) {
        char* text = SDL_GetClipboardText();
        const std::string pasted = text ? text : "";
        SDL_free(text);
        field->Insert(pasted);
    }
}

void AppHost::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (_script) {
            // A scripted window plays as the headless run does: its own input, focus and
            // minimising change nothing; only a close or a new size counts.
            if (event.type == SDL_QUIT)
                _quitRequested = true;
            else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ApplyScreenSize();
            continue;
        }
        if (_console && _console->HandleEvent(event)) {
            // A key let go over the console was still held in the game.
            if (event.type == SDL_KEYUP)
                HandleKeyEvent(event);
            continue;
        }
        switch (event.type) {
        case SDL_QUIT:
            _quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            // A window put aside is a phone app sent to the background: the game pauses (and saves
            // both storages) and comes back when the window does.
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _application.RaiseFocus(true);
                if (!_minimized && _application.IsPaused())
                    _application.RaisePause(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The releases of keys held now go to another window.
                _keyboard.ReleaseAll();
                _application.RaiseFocus(false);
                if (!_application.IsPaused())
                    _application.RaisePause(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                _minimized = true;
                if (!_application.IsPaused())
                    _application.RaisePause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                _minimized = false;
                if (_application.IsPaused())
                    _application.RaisePause(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                ApplyScreenSize();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            HandleTextKey(event);
            HandleKeyEvent(event);
            break;
        case SDL_KEYUP:
            HandleKeyEvent(event);
            break;
        case SDL_TEXTINPUT:
            if (Engine::InputField* field = Engine::InputField::Focused())
                field->Insert(event.text.text);
            break;
        default:
            HandlePointerEvent(event);
            break;
        }
    }
}

void AppHost::FeedPointers() {
    // Moves and drags: every known pointer's state once per frame.
    if (_mouseSeen)
        _events.ProcessPointer(0, _mousePosition, _mousePressed);
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (_fingers[i].active)
            _events.ProcessPointer(int(i), _fingers[i].position, true);
}

int AppHost::Run(IGame& game) {
    // A scripted run lets the pools work only between frames (see the frame loop below). The hold
    // spans the script's steps too: a step that starts a save before its frame (a level load) would
    // otherwise race that frame, and whether the write's end lands in it or the next one hung on the
    // machine's load.
    PoolsHeld held(_script.has_value());
    try {
        game.Start(*this);
    } catch (const std::exception& e) {
        Engine::Log::Error("The game failed to start: {}", e.what());
        return 1;
    }
    if (_script) {
        ScriptRunner::Services services;
        services.Loop = &_loop;
        services.Events = &_events;
        services.Keyboard = &_keyboard;
        services.Options = &_application.DebugOptions();
        services.Scenes = &_scenes;
        services.World = game.ScriptWorld();
        if (_window)
            services.Screenshot = [this](const std::string& file) {
                _window->SavePng(file);
                Engine::Log::Info("Screenshot written to {}", file);
            };
        _runner = std::make_unique<ScriptRunner>(*_script, std::move(services));
        if (!held.RunUntilIdle(std::chrono::seconds(ScriptPoolWaitSeconds)))
            _runner->Fail("the thread pool was still busy " + std::to_string(ScriptPoolWaitSeconds) +
                          " s after the game's start");
    }
    while (!_quitRequested && !(_options.Frames && _frameCount >= *_options.Frames)) {
        if (_window && !_options.Headless) {
            PollEvents();
            if (!_runner)
                FeedPointers();
        }
        if (_runner) {
            _runner->Before();
            if (_runner->Finished())
                break;
            // Headless, a frame is drawn only for a picture: drawing them all made a long fight
            // with one picture take minutes.
            if (_frameRenderer && _options.Headless && !_options.Screenshot)
                _frameRenderer->SetDrawing(_runner->PictureDue());
        }
        const float frameTime = NextFrameTime();
        if (_clock)
            _clock->Advance(std::chrono::duration<double>(frameTime));
        _loop.Step(frameTime);
        _keyboard.EndFrame();
        ++_frameCount;
        if (_runner) {
            // Work a frame started on the pools runs after it and finishes before the next frame
            // begins, so whatever the machine's speed the next frame is the first to see its end.
            if (!held.RunUntilIdle(std::chrono::seconds(ScriptPoolWaitSeconds)))
                _runner->Fail("the thread pool was still busy " + std::to_string(ScriptPoolWaitSeconds) +
                              " s after frame " + std::to_string(_loop.FrameCount()));
            else
                _runner->After();
            if (_runner->Finished())
                break;
        }
        PaceFixedFrame();
    }
    // The end of the run saves and waits for its writes.
    held.Release();
    int code = 0;
    if (_runner) {
        if (!_runner->Finished())
            _runner->Fail(_quitRequested ? "the window was closed before the script ended"
                                         : "the --frames bound came before the script's end");
        if (_runner->Failure()) {
            Engine::Log::Error("{}", *_runner->Failure());
            code = ScriptFailedExitCode;
        } else {
            Engine::Log::Info("Script {} played to its end at frame {}", _script->FileName, _loop.FrameCount());
        }
    }
    if (_options.Screenshot) {
        try {
            if (!_window)
                throw std::runtime_error(_options.Screenshot->string() + ": no picture without a window");
            _window->SavePng(_options.Screenshot->string());
            Engine::Log::Info("Screenshot written to {}", _options.Screenshot->string());
        } catch (const std::exception& e) {
            Engine::Log::Error("{}", e.what());
            if (code == 0)
                code = 1;
        }
    }
    // A headless run has no one to show a stuck start to: its exit code tells scripts and CI.
    const std::optional<std::string> startFailure = _options.Headless ? game.StartFailure() : std::nullopt;
    EndRun();
    game.Stop();
    if (startFailure) {
        if (code == 0)
            code = StartupFailedExitCode;
        Engine::Log::Error("Start-up failed: {} (exit code {})", *startFailure, code);
    }
    return code;
}

void AppHost::EndRun() {
    // The game saves on pause, as on a phone that is put away before it is closed.
    if (!_application.IsPaused())
        _application.RaisePause(true);
    _application.RaiseQuit();
}

} // namespace Tarnvale::App
