#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "app/gl/FontAtlas.h"
#include "app/gl/Gl.h"
#include "app/gl/GlProgram.h"
#include "app/gl/RenderTargets.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/TextMeasure.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::App {

/// Draws the canvases over the world, in CanvasWalk order: images as coloured rectangles
/// (with their fill; the sprite names "Circle" and "Rounded" draw a disc and a rounded box, and a
/// render-texture id shows that camera's picture), texts with the font atlas, rich-text colour runs kept. Overlay canvases
/// are drawn in screen pixels; camera and world canvases through their camera. Buffers are kept
/// between frames, so a steady screen allocates nothing. While it lives, the layout pass measures
/// texts with its font.
class UiRenderer : public Engine::ITextMeasurer {
public:
    /// `targets` gives the render textures images can show; it must outlive the renderer.
    UiRenderer(const std::filesystem::path& fontFile, const RenderTargets& targets);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(int width, int height);

    float LineWidth(std::string_view text, const std::string& fontName, int fontSize) override;
    float LineHeight(const std::string& fontName, int fontSize) override;

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct GlyphRef {
        uint32_t codepoint;
        glm::vec4 color;
        float advance;
    };
    struct Line {
        size_t begin, end;
        float width;
    };

    void AddImage(const Engine::UiDrawItem& item, const Engine::Image& image);
    /// A rounded rectangle whose corner radius is `radiusShare` of the shorter side (0.5: a disc).
    void AddRounded(const Engine::UiDrawItem& item, const glm::vec4& color, float radiusShare);
    void AddText(const Engine::UiDrawItem& item, const Engine::Text& text, GLuint& texture);
    void AddQuad(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br,
                 glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
    /// Splits _glyphs into _lines no wider than `maxWidth`.
    void WrapLines(float maxWidth);
    void Flush(GLuint texture, const glm::mat4& projection);
    bool ProjectionFor(const Engine::UiDrawItem& item, int width, int height, glm::mat4& projection) const;
    static glm::vec3 At(const Engine::UiDrawItem& item, float u, float v);

    const RenderTargets& _targets;
    FontAtlas _font;
    GlProgram _program;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _white = 0;
    size_t _capacity = 0;
    std::vector<Engine::UiDrawItem> _items;
    std::vector<Vertex> _vertices;
    std::vector<GlyphRef> _glyphs;
    std::vector<Line> _lines;
    Engine::ITextMeasurer* _previousMeasurer = nullptr;
};

} // namespace Tarnvale::App
