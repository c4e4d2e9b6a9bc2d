#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/gl/Gl.h"

namespace Tarnvale::App {

/// The SDL window with its OpenGL 3.3 core context, and the framebuffer the frame is drawn into
/// (so the last frame can be read back the same way with a visible window, a hidden one, or
/// SDL's offscreen driver). Throws std::runtime_error with SDL's message when it cannot open.
class Window {
public:
    /// `hidden`: no visible window (a headless run that still takes a screenshot). `fitDesktop`:
    /// a size larger than the desktop's usable area shrinks to fit it, keeping its shape.
    Window(const std::string& title, int width, int height, bool hidden, bool fitDesktop = false);
    /// The largest size of `width` x `height`'s shape within `usable` less a margin (never larger
    /// than asked).
    static glm::ivec2 FitSize(glm::ivec2 size, glm::ivec2 usable);
    /// Whether SDL's video driver `driver` stands for a desktop a window must fit on: the offscreen
    /// and dummy drivers only make one up, and a picture there keeps its asked size.
    static bool HasRealDesktop(const char* driver);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    SDL_GLContext Context() const { return _context; }
    /// The size of the drawable in pixels.
    glm::ivec2 DrawableSize() const;
    /// Window coordinates (SDL events) to drawable pixels, origin at the bottom left.
    glm::vec2 ToPixels(int x, int y) const;

    /// Binds the frame buffer (resized to the drawable if needed) for this frame's drawing.
    void BeginFrame();
    /// Shows the frame in the window.
    void EndFrame();
    /// Reads the frame as RGBA rows from the top. Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::string& path);

private:
    void ResizeTarget(glm::ivec2 size);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    GLuint _framebuffer = 0;
    GLuint _colorBuffer = 0;
    GLuint _depthBuffer = 0;
    glm::ivec2 _targetSize{0, 0};
    bool _hidden = false;
};

} // namespace Tarnvale::App
