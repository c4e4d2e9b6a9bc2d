#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "app/gl/FontAtlas.h"
#include "app/gl/Gl.h"
#include "app/gl/GlProgram.h"
#include "app/gl/RenderTargets.h"
#include "app/gl/TextureCache.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/TextMeasure.h"

namespace Engine {
class Image;
class RawImage;
class SpriteLibrary;
class Text;
} // namespace Engine

namespace Tarnvale::App {

/// Draws the canvases over the world, in CanvasWalk order: images from their sprites
/// (ImageGeometry: simple, sliced, filled; tinted by their colour; the built-in "Circle" and
/// "Rounded" as a disc and a rounded box; a render-texture id shows that camera's picture; no
/// sprite name, a plain rectangle; an unknown name, nothing), raw images of a texture or a
/// render texture, texts with the font atlas, rich-text colour runs kept. Overlay canvases are
/// drawn in screen pixels; camera and world canvases through their camera. Consecutive items with
/// the same texture and projection go in one draw, so the draws are the changes of texture in
/// the canvases' order. Buffers are kept between frames, so a steady screen allocates nothing.
/// While it lives, the layout pass measures texts with its font.
class UiRenderer : public Engine::ITextMeasurer {
public:
    /// `targets` gives the render textures images can show and `sprites` the sprites and
    /// textures (uploaded here); both must outlive the renderer.
    UiRenderer(const std::filesystem::path& fontFile, const RenderTargets& targets, Engine::SpriteLibrary& sprites);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(int width, int height);

    float LineWidth(std::string_view text, const std::string& fontName, int fontSize) override;
    float LineHeight(const std::string& fontName, int fontSize) override;

    /// The draws the last frame made.
    int DrawCalls() const { return _drawCalls; }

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
        bool underline;
    };
    struct Line {
        size_t begin, end;
        float width;
    };

    struct Batch {
        GLuint texture = 0;
        bool srgb = false;
        glm::mat4 projection{1.0f};
    };

    /// Starts a new draw when the texture or projection differs from the batch's.
    void Use(GLuint texture, bool srgb, const glm::mat4& projection);
    void AddImage(const Engine::UiDrawItem& item, const Engine::Image& image, const glm::mat4& projection);
    void AddRawImage(const Engine::UiDrawItem& item, const Engine::RawImage& image, const glm::mat4& projection);
    /// The image's triangles from ImageGeometry, mapped onto the item's corners.
    void AddGeometry(const Engine::UiDrawItem& item, const Engine::ImageShape& shape, const Engine::SpriteFrame& frame);
    /// A rounded rectangle whose corner radius is `radiusShare` of the shorter side (0.5: a disc).
    void AddRounded(const Engine::UiDrawItem& item, const glm::vec4& color, float radiusShare);
    /// A disc's sectors from the fill's origin.
    void AddCircleFill(const Engine::UiDrawItem& item, const Engine::Image& image, const glm::vec4& color);
    /// The raster size the text's glyphs are drawn at.
    int TextRaster(const Engine::UiDrawItem& item, const Engine::Text& text) const;
    void AddText(const Engine::UiDrawItem& item, const Engine::Text& text, int raster);
    void AddQuad(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br,
                 glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
    /// Splits _glyphs into _lines no wider than `maxWidth`.
    void WrapLines(float maxWidth);
    void Flush();
    bool ProjectionFor(const Engine::UiDrawItem& item, int width, int height, glm::mat4& projection) const;
    static glm::vec3 At(const Engine::UiDrawItem& item, float u, float v);

    const RenderTargets& _targets;
    Engine::SpriteLibrary& _sprites;
    TextureCache _textures;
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
    std::vector<Engine::ImageVertex> _geometry;
    Batch _batch;
    int _drawCalls = 0;
    Engine::ITextMeasurer* _previousMeasurer = nullptr;
};

} // namespace Tarnvale::App
