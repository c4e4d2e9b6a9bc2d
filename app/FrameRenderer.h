#pragma once

#include <filesystem>
#include <memory>

#include "engine/async/PlayerLoop.h"

namespace Engine {
class SpriteLibrary;
}

namespace Tarnvale::App {

class Window;
class DebugConsole;
class WorldRenderer;
class UiRenderer;
class RenderTargets;

/// Draws a frame at the loop's rendering timing: cameras with a target texture into their
/// render textures, then every enabled screen camera in depth order (world and sky), then the canvases, then the debug console, and shows it.
class FrameRenderer : public Engine::IPlayerLoopSystem {
public:
    /// `sprites` must outlive the renderer.
    FrameRenderer(Engine::PlayerLoop& loop, Window& window, const std::filesystem::path& fontFile,
                  Engine::SpriteLibrary& sprites);
    ~FrameRenderer() override;

    void SetConsole(DebugConsole* console) { _console = console; }
    /// Off: frames pass undrawn (a headless script draws only the frames its pictures may take).
    void SetDrawing(bool drawing) { _drawing = drawing; }
    /// Debug builds only: the debug lines over the world.
    void SetDebugLines(bool draw);
    void OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming timing) override;

private:
    Engine::PlayerLoop& _loop;
    Window& _window;
    DebugConsole* _console = nullptr;
    bool _drawing = true;
    std::unique_ptr<WorldRenderer> _world;
    std::unique_ptr<RenderTargets> _targets;
    std::unique_ptr<UiRenderer> _ui;
};

} // namespace Tarnvale::App
