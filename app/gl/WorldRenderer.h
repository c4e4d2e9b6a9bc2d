#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "app/gl/Gl.h"
#include "app/gl/GlProgram.h"
#include "engine/render/PrimitiveMesh.h"

namespace Engine {
class Camera;
class MeshRenderer;
}

namespace Tarnvale::App {

/// Draws the world the render model describes, through one camera: the sky (skybox gradient or
/// background colour), every enabled mesh renderer lit by the sun and the ambient light, then
/// lines, trails and particles as camera-facing strips, and last the post-process volume. Needs a current GL 3.3 core context.
/// Shape meshes are uploaded once; the strip buffer grows to the largest frame and is reused.
class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// Draws what `camera` sees into the bound framebuffer of `width` x `height` pixels; the
    /// post-process pass only when `postProcess` (the screen, not render textures).
    void Draw(const Engine::Camera& camera, int width, int height, bool postProcess);
    /// Draws Engine::DebugLines too (debug builds).
    void SetDebugLines(bool draw) { _debugLines = draw; }

private:
    struct ShapeBuffers {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei count = 0;
    };
    struct StripVertex {
        glm::vec3 position;
        glm::vec4 color;
    };

    void DrawSky(const Engine::Camera& camera);
    void DrawShapes(const glm::mat4& viewProjection);
    /// The renderer's further material slots, drawn as accent bands over its shape.
    void DrawAccentBands(const Engine::MeshRenderer& renderer, const glm::mat4& toWorld, GLint model, GLint normalMatrix,
                         GLint color, GLint emission, const ShapeBuffers& shape);
    void DrawStrips(const Engine::Camera& camera, const glm::mat4& viewProjection);
    /// The colour filter and vignette of the strongest global post-process volume, by its weight.
    void DrawPostProcess();
    void AddSegment(const glm::vec3& a, const glm::vec3& b, float widthA, float widthB, const glm::vec4& colorA,
                    const glm::vec4& colorB, const glm::vec3& eye);
    void AddBillboard(const glm::vec3& center, float size, const glm::vec4& color, const glm::vec3& right,
                      const glm::vec3& up);

    bool _debugLines = false;
    GlProgram _lit;
    GlProgram _sky;
    GlProgram _strip;
    GlProgram _post;
    std::array<ShapeBuffers, 6> _shapes{};
    GLuint _skyVao = 0;
    GLuint _stripVao = 0;
    GLuint _stripVbo = 0;
    size_t _stripCapacity = 0;
    std::vector<StripVertex> _stripVertices;
};

} // namespace Tarnvale::App
