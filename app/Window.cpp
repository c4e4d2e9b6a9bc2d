/*
 * Draws each frame into an offscreen framebuffer and copies it to an SDL window or a PNG file. The
 * constructor starts video, sets the GL attributes, then makes the window and its context, giving
 * back what it took when a step fails. BeginFrame sizes and binds the framebuffer, the caller
 * draws, and EndFrame copies it to the window. SavePng reads that same framebuffer, so it needs a
 * BeginFrame first but works with no visible window. The GL calls rely on the context the
 * constructor made current.
 */
#include "app/Window.h"

#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include <glm/glm.hpp>
#include <vector>

namespace Tarnvale::App {

namespace {

// Room left for the desktop's own bars and the window's frame.
constexpr float kDesktopShare = 0.9f;

} // namespace

// One scale serves both axes, so the shape is kept. Asking for 1600x900 with 1280x984 usable gives
// 0.72 across and 0.984 down; the smaller wins and the window becomes 1152x648. The 1.0 in the
// list keeps a small window from being enlarged.
glm::ivec2 Window::FitSize(glm::ivec2 size, glm::ivec2 usable) {
    // A size of zero or less on either side gives no usable ratio, so the asked size comes back
    // untouched.
    if (usable.x <= 0 || usable.y <= 0 || size.x <= 0 || size.y <= 0)
        return size;
    const float scale = std::min({1.0f, kDesktopShare * float(usable.x) / float(size.x),
                                  kDesktopShare * float(usable.y) / float(size.y)});
    // Adding 0.5 turns the cast's truncation into rounding, and the floor of 1 keeps a very thin
    // shape from losing a side.
    return glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(1));
}

// SDL reports a null driver while video is not initialised, so the answer means something only
// after SDL_InitSubSystem.
bool Window::HasRealDesktop(const char* driver) {
    if (!driver)
        return false;
    const std::string_view name(driver);
    return name != "offscreen" && name != "dummy";
}

Window::Window(const std::string& title, int width, int height, bool hidden, bool fitDesktop) : _hidden(hidden) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // Once a window has opened, video and the GL driver stay loaded until the process ends: the
    // software driver keeps allocations in its own globals, and unloading it with the last window
    // turns them into leaks that the sanitizer build reports at exit. A driver that does not load
    // here fails the context below with its own message.
    [[maybe_unused]] static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    if (fitDesktop && HasRealDesktop(SDL_GetCurrentVideoDriver())) {
        SDL_Rect usable{};
        // Display 0 is asked because no window exists yet to tell which display it will be on. If
        // the query fails, the asked size stands.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            const glm::ivec2 fitted = FitSize({width, height}, {usable.w, usable.h});
            width = fitted.x;
            height = fitted.y;
        }
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        // The message is copied before the clean-up, whose own SDL calls may replace it.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + error);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create an OpenGL 3.3 context: " + error);
    }
    SDL_GL_MakeCurrent(_window, _context);
    // A visible window waits for the display's refresh at each swap; a hidden one has nothing to
    // wait for.
    SDL_GL_SetSwapInterval(hidden ? 0 : 1);
}

Window::~Window() {
    // GL objects go while their context still exists. The name is 0 if no frame was ever begun,
    // and then there is nothing to delete.
    if (_framebuffer) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_colorBuffer);
        glDeleteRenderbuffers(1, &_depthBuffer);
    }
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    // SDL counts these starts, so this gives back the constructor's own one; the extra one taken
    // with the first window keeps video loaded.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

// On a high-DPI display the drawable has more pixels than the window has units, and SDL's y runs
// down while the result's runs up. In an 800x600 window with a 1600x1200 drawable, (100, 50)
// becomes (200, 1100).
glm::vec2 Window::ToPixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    const glm::ivec2 size = DrawableSize();
    const float sx = float(size.x) / float(std::max(ww, 1)), sy = float(size.y) / float(std::max(wh, 1));
    return {float(x) * sx, float(size.y) - float(y) * sy};
}

// The names are made once and reused; each resize gives them new storage, which drops the old
// picture. The size is recorded last, so a failed resize is tried again by the next BeginFrame.
void Window::ResizeTarget(glm::ivec2 size) {
    if (!_framebuffer) {
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(1, &_colorBuffer);
        glGenRenderbuffers(1, &_depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the frame buffer is incomplete");
    _targetSize = size;
}

void Window::BeginFrame() {
    // A drawable of zero size, as a minimised window may report, still gets a 1x1 target. The
    // recorded size starts at 0x0, so the first frame builds the framebuffer.
    const glm::ivec2 size = glm::max(DrawableSize(), glm::ivec2(1));
    if (size != _targetSize)
        ResizeTarget(size);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, size.x, size.y);
}

void Window::EndFrame() {
    if (_hidden)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination are the same size, so no filtering takes place. The copy leaves the
    // framebuffer's picture intact for a later SavePng.
    glBlitFramebuffer(0, 0, _targetSize.x, _targetSize.y, 0, 0, _targetSize.x, _targetSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(_window);
}

void Window::SavePng(const std::string& path) {
    if (!_framebuffer)
        throw std::runtime_error(path + ": no frame was drawn");
    const int w = _targetSize.x, h = _targetSize.y;
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top. The picture is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = size_t(w) * 4;
    // With three rows, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[size_t(h - 1 - y) * row], row, &flipped[size_t(y) * row]);
    // Alpha is every fourth byte, starting at index 3; whatever blending left there would make the
    // PNG see-through.
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), int(row)))
        throw std::runtime_error(path + ": cannot write the screenshot");
}

} // namespace Tarnvale::App
