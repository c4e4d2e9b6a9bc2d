#pragma once

#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "app/gl/Gl.h"

namespace Tarnvale::App {

/// The render textures cameras draw into, by target id, each with a colour texture and a depth
/// buffer. Made on a camera's first frame and remade when its size changes; UI images whose
/// sprite name is a target id show the texture.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    /// Binds the target `id` of `size` pixels for drawing (making or resizing it).
    void Bind(const std::string& id, glm::ivec2 size);
    /// The colour texture of a target, or 0 when no camera drew into it yet.
    GLuint Texture(const std::string& id) const;

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
        glm::ivec2 size{0, 0};
    };
    std::map<std::string, Target, std::less<>> _targets;
};

} // namespace Tarnvale::App
