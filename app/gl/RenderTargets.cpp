/*
 * Keeps one framebuffer per id, with a colour texture and a depth buffer, creating the GL objects
 * once and giving them new storage when the requested size changes. Bind leaves the framebuffer
 * bound for the caller, which sets its own viewport and clears; Texture then hands the colour
 * result to whoever shows it.
 */
#include "app/gl/RenderTargets.h"

namespace Tarnvale::App {

RenderTargets::~RenderTargets() {
    for (auto& [id, target] : _targets) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
}

void RenderTargets::Bind(const std::string& id, glm::ivec2 size) {
    Target& target = _targets[id];
    // A new entry has size 0 by 0, so its first real size also lands here.
    if (target.size != size) {
        if (!target.framebuffer) {
            glGenFramebuffers(1, &target.framebuffer);
            glGenTextures(1, &target.color);
            glGenRenderbuffers(1, &target.depth);
        }
        glBindTexture(GL_TEXTURE_2D, target.color);
        // Null pixels only reserve storage, so the contents are undefined after a resize until
        // something is drawn. The texture name stays the same.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
        target.size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

GLuint RenderTargets::Texture(const std::string& id) const {
    auto it = _targets.find(id);
    // UiRenderer takes 0 as "not a render target" and goes on to look for a sprite or texture of
    // that name.
    return it == _targets.end() ? 0 : it->second.color;
}

} // namespace Tarnvale::App
