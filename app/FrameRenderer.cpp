/*
 * Draws and shows one frame each time the player loop reaches PostLateUpdate. The constructor
 * registers the object with the loop and the destructor removes it, so the loop must outlive it.
 * Within a frame the layers go from back to front: screen cameras, canvases, console.
 */
#include "app/FrameRenderer.h"

#include "app/DebugConsole.h"
#include "app/Window.h"
#include "app/gl/RenderTargets.h"
#include "app/gl/UiRenderer.h"
#include "app/gl/WorldRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <glm/glm.hpp>

namespace Tarnvale::App {

// _ui is built from *_targets, so _targets must stay declared before it.
FrameRenderer::FrameRenderer(Engine::PlayerLoop& loop, Window& window, const std::filesystem::path& fontFile,
                             Engine::SpriteLibrary& sprites)
    : _loop(loop), _window(window), _world(std::make_unique<WorldRenderer>()),
      _targets(std::make_unique<RenderTargets>()), _ui(std::make_unique<UiRenderer>(fontFile, *_targets, sprites)) {
    _loop.AddSystem(Engine::PlayerLoopTiming::PostLateUpdate, Engine::PlayerLoopOrder::Render, this);
}

void FrameRenderer::SetDebugLines(bool draw) { _world->SetDebugLines(draw); }

FrameRenderer::~FrameRenderer() { _loop.RemoveSystem(Engine::PlayerLoopTiming::PostLateUpdate, this); }

void FrameRenderer::OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming timing) {
    (void)loop;
    (void)timing;
    // Skips the canvas refresh and EndFrame too, not only the world.
    if (!_drawing)
        return;
    // Render textures first, so this frame's canvases show this frame's pictures.
    for (const Engine::Camera* camera : Engine::Camera::AllCameras())
        if (!camera->TargetTexture().empty()) {
            // A side of 0 is raised to 1, so 0 x 256 becomes 1 x 256.
            const glm::ivec2 target = glm::max(glm::ivec2(camera->TargetTextureSize()), glm::ivec2(1));
            _targets->Bind(camera->TargetTexture(), target);
            _world->Draw(*camera, target.x, target.y, false);
        }
    _window.BeginFrame();
    const glm::ivec2 size = _window.DrawableSize();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Engine::Camera* camera : Engine::Camera::AllCameras())
        if (camera->TargetTexture().empty())
            _world->Draw(*camera, size.x, size.y, true);
    // Refreshed before the UI is drawn, and only in frames that are drawn.
    Engine::Canvas::RefreshAll();
    _ui->Draw(size.x, size.y);
    if (_console)
        _console->Draw();
    _window.EndFrame();
}

} // namespace Tarnvale::App
