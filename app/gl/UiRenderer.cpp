/*
 * Turns the canvases' draw items into world-space triangles and draws them in batches, in the
 * order the canvas walk gives. Draw picks a projection for each item and passes it to the text,
 * image or raw image path, which appends to one shared vertex list. Use must come before an item's
 * vertices are added, because it flushes the previous batch when the texture or projection
 * changes; Flush uploads and draws what has gathered. The renderer also serves as the engine's
 * text measurer while it lives, so layout and drawing use the same font.
 */
#include "app/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OutlineImage.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tarnvale::App {

namespace {

// Positions arrive in world space, already placed by the canvas, so one matrix takes them to clip
// space.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
})";

// Flat shapes sample a white texel, leaving the vertex colour as it is. Font pages sample as white
// with coverage in alpha, so one shader serves shapes, pictures and text.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uSrgb;
out vec4 outColor;
vec3 ToSrgb(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }
void main() {
    vec4 texel = texture(uTexture, vUv);
    // sRGB textures are filtered in linear light; the canvas blends in sRGB.
    if (uSrgb)
        texel.rgb = ToSrgb(texel.rgb);
    outColor = vColor * texel;
})";

// Triangles for a full turn; a partial fill uses its share of them.
constexpr int kRadialSegments = 48;
constexpr float kTwoPi = 6.28318530718f;
constexpr int kMinRaster = 8;
// Steps per quarter circle.
constexpr int kCornerSegments = 8;
// Corner radius as a share of the shorter side: a 100 by 50 box gets a radius of 11.
constexpr float kRoundedShare = 0.22f;
// Equals FontAtlas's largest step, so a clamped raster is not snapped down; larger text is
// magnified.
constexpr int kMaxRaster = 104;

glm::vec4 Rgba(const Engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

UiRenderer::UiRenderer(const std::filesystem::path& fontFile, const RenderTargets& targets, Engine::SpriteLibrary& sprites)
    : _targets(targets), _sprites(sprites), _textures(sprites), _font(fontFile), _program(kUiVertex, kUiFragment) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // The attribute calls below record the buffer bound at that moment into the vertex array, so
    // this binding must precede them.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The texel has no mip levels, so the filter must not ask for them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _previousMeasurer = Engine::TextMeasure::SetCurrent(this);
}

UiRenderer::~UiRenderer() {
    // Hands measuring back before the members go, so no measurement can reach a renderer being
    // destroyed.
    Engine::TextMeasure::SetCurrent(_previousMeasurer);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

// Maps shares of the item's rectangle to world space, with corner 0 bottom left, 1 top left and 3
// bottom right; (0.5, 0.5) is the centre. Following the two edges carries rotation and scale
// along, and corner 2 is not read.
glm::vec3 UiRenderer::At(const Engine::UiDrawItem& item, float u, float v) {
    const auto& c = item.worldCorners;
    return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

// Gives false when the item's canvas needs a camera and none is usable; Draw then skips the item.
bool UiRenderer::ProjectionFor(const Engine::UiDrawItem& item, int width, int height, glm::mat4& projection) const {
    const Engine::Canvas* root = item.canvas ? item.canvas->RootCanvas() : nullptr;
    const bool worldSpace = root && root->GetRenderMode() == Engine::RenderMode::WorldSpace;
    // An item without a canvas, or a camera canvas with no camera set, is drawn as an overlay.
    const bool overlay = !root || root->GetRenderMode() == Engine::RenderMode::ScreenSpaceOverlay ||
                         (!worldSpace && !root->WorldCamera());
    if (overlay) {
        // One unit is one pixel with the origin at the bottom left; the wide depth range keeps
        // tilted or offset elements from being clipped.
        projection = glm::ortho(0.0f, float(width), 0.0f, float(height), -1000.0f, 1000.0f);
        return true;
    }
    const auto* camera = dynamic_cast<const Engine::Camera*>(root->WorldCamera());
    // A world canvas made from a template cannot name the scene's camera: the game camera draws it.
    if (!camera && worldSpace)
        camera = Engine::Camera::Main();
    if (!camera)
        return false;
    projection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    return true;
}

// `uvMin` lands on the top left corner and `uvMax` on the bottom right, so v runs downwards as in
// image rows. A caller flips the picture by swapping the two v values.
void UiRenderer::AddQuad(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br,
                         glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
    const Vertex quad[6] = {{bl, {uvMin.x, uvMax.y}, color}, {tl, uvMin, color}, {tr, {uvMax.x, uvMin.y}, color},
                            {bl, {uvMin.x, uvMax.y}, color}, {tr, {uvMax.x, uvMin.y}, color}, {br, uvMax, color}};
    _vertices.insert(_vertices.end(), std::begin(quad), std::end(quad));
}

// Builds a fan from the centre to points along the outline. A share of 0.5 turns a square into a
// circle and a longer box into a capsule. The texture coordinates are placeholders, so the white
// texture must be in use.
void UiRenderer::AddRounded(const Engine::UiDrawItem& item, const glm::vec4& color, float radiusShare) {
    const float width = glm::length(item.worldCorners[3] - item.worldCorners[0]);
    const float height = glm::length(item.worldCorners[1] - item.worldCorners[0]);
    // A flat item would divide by zero below.
    if (width <= 0.0f || height <= 0.0f)
        return;
    const float radius = std::min(width, height) * radiusShare;
    // The radius as a share of each side, so corners stay round on uneven boxes: 200 by 100 at
    // share 0.22 has radius 22, giving 0.11 across and 0.22 up.
    const float ru = radius / width, rv = radius / height;
    const glm::vec2 centers[4] = {{1 - ru, 1 - rv}, {ru, 1 - rv}, {ru, rv}, {1 - ru, rv}};
    const glm::vec3 middle = At(item, 0.5f, 0.5f);
    glm::vec3 previous{};
    bool first = true;
    glm::vec3 start{};
    // Goes counterclockwise from the top right corner. Both ends of each quarter are included, and
    // joining one quarter's last point to the next one's first makes the straight sides.
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k <= kCornerSegments; ++k) {
            const float angle = kTwoPi * 0.25f * (float(corner) + float(k) / kCornerSegments);
            const glm::vec3 point = At(item, centers[corner].x + std::cos(angle) * ru, centers[corner].y + std::sin(angle) * rv);
            if (first) {
                start = point;
                first = false;
            } else {
                const Vertex tri[3] = {{middle, {0.5f, 0.5f}, color}, {previous, {0, 0}, color}, {point, {1, 1}, color}};
                _vertices.insert(_vertices.end(), std::begin(tri), std::end(tri));
            }
            previous = point;
        }
    // Joins the last point back to the first, which closes the right-hand side.
    const Vertex closing[3] = {{middle, {0.5f, 0.5f}, color}, {previous, {0, 0}, color}, {start, {1, 1}, color}};
    _vertices.insert(_vertices.end(), std::begin(closing), std::end(closing));
}

float UiRenderer::LineWidth(std::string_view text, const std::string&, int fontSize) {
    // In canvas units: rastered at the font size itself, as an overlay of scale 1 draws it.
    const int raster = std::clamp(fontSize, kMinRaster, kMaxRaster);
    // Brings advances from the snapped raster back to the font size: size 30 is measured at 32 and
    // scaled by 0.9375.
    const float k = float(fontSize) / float(FontAtlas::SnapSize(raster));
    float width = 0.0f;
    for (size_t i = 0; i < text.size();)
        width += _font.Advance(raster, NextCodepoint(text, i)) * k;
    return width;
}

// Picks the raster and scale just as LineWidth does, so measured width and height belong to the
// same glyphs.
float UiRenderer::LineHeight(const std::string&, int fontSize) {
    const int raster = std::clamp(fontSize, kMinRaster, kMaxRaster);
    return _font.LineHeight(raster) * float(fontSize) / float(FontAtlas::SnapSize(raster));
}

void UiRenderer::AddGeometry(const Engine::UiDrawItem& item, const Engine::ImageShape& shape,
                             const Engine::SpriteFrame& frame) {
    const Engine::RectTransform* rt = item.graphic->GetRectTransform();
    const Engine::Rect rect = rt ? rt->GetRect() : Engine::Rect{};
    // Both sides are divisors below.
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        return;
    // A scratch list reused between items to save allocations; leftovers would be drawn again with
    // this item.
    _geometry.clear();
    Engine::ImageGeometry::Build(shape, {rect.width, rect.height}, frame, _geometry);
    const glm::vec4 color = Rgba(item.color);
    // The shape is built in the rectangle's own units from its bottom left corner, then divided by
    // its size to become the shares At expects. Flush draws plain triangles, so the builder's
    // vertices must come in threes.
    for (const Engine::ImageVertex& v : _geometry)
        _vertices.push_back({At(item, v.position.x / rect.width, v.position.y / rect.height), v.uv, color});
}

// Draws a pie slice of the ellipse that fits the rectangle, as a fan from its centre.
void UiRenderer::AddCircleFill(const Engine::UiDrawItem& item, const Engine::Image& image, const glm::vec4& color) {
    const float fill = image.FillAmount();
    if (fill <= 0.0f)
        return;
    // Sweeps from the origin edge (0 bottom, 1 right, 2 top, 3 left) around the centre.
    const float start = kTwoPi * 0.25f * float(image.FillOrigin() % 4 - 1);
    // From the top (origin 2) the start is 90 degrees; a clockwise fill of 0.25 sweeps -90 degrees
    // and ends at the right edge.
    const float sweep = kTwoPi * fill * (image.FillClockwise() ? -1.0f : 1.0f);
    // Rounded up so a sliver still gets a triangle: 0.25 makes 12, 0.01 makes 1.
    const int segments = std::max(1, int(std::ceil(kRadialSegments * fill)));
    const glm::vec3 center = At(item, 0.5f, 0.5f);
    for (int i = 0; i < segments; ++i) {
        auto edge = [&](int k) {
            const float angle = start + sweep * float(k) / float(segments);
            return At(item, 0.5f + std::cos(angle) * 0.5f, 0.5f + std::sin(angle) * 0.5f);
        };
        const Vertex tri[3] = {{center, {0.5f, 0.5f}, color}, {edge(i), {0, 0}, color}, {edge(i + 1), {1, 1}, color}};
        _vertices.insert(_vertices.end(), std::begin(tri), std::end(tri));
    }
}

// Tries the sources in a fixed order: no name is a plain coloured shape, then a render target of
// that name, then a sprite. A render target therefore hides a sprite with the same name, and a
// name that resolves to nothing draws nothing.
void UiRenderer::AddImage(const Engine::UiDrawItem& item, const Engine::Image& image, const glm::mat4& projection) {
    const std::string& name = image.SpriteName();
    const Engine::ImageShape shape = Engine::OutlineImage::ShapeOf(image);
    if (name.empty()) {
        Use(_white, false, projection);
        AddGeometry(item, shape, Engine::SpriteFrame{});
        return;
    }
    if (const GLuint picture = _targets.Texture(name); picture != 0) {
        // A camera's picture: texture rows start at the bottom.
        Use(picture, false, projection);
        // The v values are swapped because row 0 is the picture's bottom: the top left corner
        // takes v = 1.
        AddQuad(At(item, 0, 0), At(item, 0, 1), At(item, 1, 1), At(item, 1, 0), {0, 1}, {1, 0}, Rgba(item.color));
        return;
    }
    const Engine::Sprite* sprite = _sprites.Resolve(name, image.GetGameObject());
    if (!sprite)
        return;
    if (shape.outline && sprite->shape != Engine::BuiltInShape::None) {
        // A frame of a built-in shape is drawn square, in its colour.
        Use(_white, false, projection);
        AddGeometry(item, shape, Engine::SpriteFrame{});
        return;
    }
    // AddRounded only makes whole shapes, so a partly filled one takes another path below.
    const bool partial = shape.type == Engine::ImageType::Filled && shape.fillAmount < 1.0f;
    switch (sprite->shape) {
    case Engine::BuiltInShape::Circle:
        Use(_white, false, projection);
        if (partial)
            AddCircleFill(item, image, Rgba(item.color));
        else
            AddRounded(item, Rgba(item.color), 0.5f);
        return;
    case Engine::BuiltInShape::Rounded:
        Use(_white, false, projection);
        if (partial)
            AddGeometry(item, shape, Engine::SpriteFrame{});
        else
            AddRounded(item, Rgba(item.color), kRoundedShare);
        return;
    case Engine::BuiltInShape::None:
        break;
    }
    const GlTexture* texture = _textures.Find(sprite->texture.get());
    if (!texture)
        return;
    Use(texture->id, texture->srgb, projection);
    AddGeometry(item, shape, sprite->frame);
}

void UiRenderer::AddRawImage(const Engine::UiDrawItem& item, const Engine::RawImage& image, const glm::mat4& projection) {
    // x and y are the offset, z and w the width and height, with y counted from the bottom.
    const glm::vec4 uv = image.UvRect();
    const std::string& name = image.TextureName();
    GLuint id = _white;
    bool srgb = false;
    // Texture assets' rows run from the top, render textures' from the bottom.
    bool fromTop = true;
    // No name leaves the white texel, a plain coloured box; a name found nowhere draws nothing.
    if (!name.empty()) {
        if (const GLuint picture = _targets.Texture(name); picture != 0) {
            id = picture;
            fromTop = false;
        } else if (const GlTexture* texture = _textures.Find(_sprites.FindTexture(name))) {
            id = texture->id;
            srgb = texture->srgb;
        } else {
            return;
        }
    }
    Use(id, srgb, projection);
    // For y 0.25 and height 0.5, rows from the top give top 0.25 and bottom 0.75; a render target
    // gives 0.75 and 0.25.
    const float top = fromTop ? 1.0f - (uv.y + uv.w) : uv.y + uv.w, bottom = fromTop ? 1.0f - uv.y : uv.y;
    AddQuad(At(item, 0, 0), At(item, 0, 1), At(item, 1, 1), At(item, 1, 0), {uv.x, top}, {uv.x + uv.z, bottom},
            Rgba(item.color));
}

// Chooses the pixel size to rasterise at, apart from the size the text is laid out at. An overlay
// rectangle 100 units wide that covers 150 pixels turns font size 20 into 30, which the atlas then
// snaps to 32.
int UiRenderer::TextRaster(const Engine::UiDrawItem& item, const Engine::Text& text) const {
    const Engine::RectTransform* rt = text.GetRectTransform();
    const float width = rt ? rt->GetRect().width : 0.0f;
    const Engine::Canvas* root = item.canvas ? item.canvas->RootCanvas() : nullptr;
    const bool overlay = !root || root->GetRenderMode() == Engine::RenderMode::ScreenSpaceOverlay;
    // Overlay units are pixels times the canvas scale; other canvases raster at twice the size.
    const float pixelsPerUnit =
        overlay && width > 0.0f ? glm::length(item.worldCorners[3] - item.worldCorners[0]) / width : 2.0f;
    return std::clamp(int(std::lround(float(text.FontSize()) * pixelsPerUnit)), kMinRaster, kMaxRaster);
}

// Flattens the runs into one glyph list, wraps it into lines and adds a quad per visible glyph.
// The page for the same `raster` must already be in use, since the quads carry its texture
// coordinates.
void UiRenderer::AddText(const Engine::UiDrawItem& item, const Engine::Text& text, int raster) {
    const Engine::RectTransform* rt = text.GetRectTransform();
    if (!rt)
        return;
    const Engine::Rect rect = rt->GetRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        return;
    // World distance covered by one canvas unit along each edge, so the text follows the item's
    // scale and rotation.
    const glm::vec3 axisX = (item.worldCorners[3] - item.worldCorners[0]) / rect.width;
    const glm::vec3 axisY = (item.worldCorners[1] - item.worldCorners[0]) / rect.height;
    const int snapped = FontAtlas::SnapSize(raster);
    // Canvas units per raster pixel: font size 20 on a page of 32 gives 0.625.
    const float k = float(text.FontSize()) / float(snapped);

    _glyphs.clear();
    const float alphaScale = item.color.a;
    const Engine::Color tint = text.Tint();
    for (const Engine::TextRun& run : text.Runs())
        for (size_t i = 0; i < run.text.size();) {
            const uint32_t cp = NextCodepoint(run.text, i);
            glm::vec4 color = Rgba(run.color * tint);
            // Replaces the alpha the colour product gave, so the tint's own alpha is not applied
            // here.
            color.a = run.color.a * alphaScale;
            // A newline gets no width; the font has no glyph for it and would measure '?'.
            _glyphs.push_back({cp, color, cp == '\n' ? 0.0f : _font.Advance(raster, cp) * k, run.underline});
        }

    WrapLines(rect.width);

    const float lineHeight = _font.LineHeight(raster) * k;
    const float ascent = _font.Ascent(raster) * k;
    const float total = lineHeight * float(_lines.size());
    // The alignment counts through a three by three grid from the top left: 4 is row 1, column 1,
    // the centre, and 8 is the bottom right.
    const int anchor = static_cast<int>(text.Alignment());
    const int row = anchor / 3, column = anchor % 3;
    // Distance from the rectangle's top to the first line. A centred block of 40 in a height of
    // 100 starts at 30; one taller than the rectangle goes negative and spills evenly both ways.
    const float top = row == 0 ? 0.0f : row == 1 ? (rect.height - total) * 0.5f : rect.height - total;
    for (size_t l = 0; l < _lines.size(); ++l) {
        const Line& line = _lines[l];
        const float left = column == 0 ? 0.0f : column == 1 ? (rect.width - line.width) * 0.5f : rect.width - line.width;
        // Turned round to count from the bottom, as the world axes do: height 100, top 30 and
        // ascent 16 put the first baseline at 54, and a line height of 20 puts the next at 34.
        const float baseline = rect.height - (top + ascent + lineHeight * float(l));
        float pen = 0.0f;
        // Takes raster pixels relative to the line's left end and baseline. Glyph y grows
        // downwards, hence the minus.
        auto world = [&](float gx, float gy) {
            const float x = left + gx * k, y = baseline - gy * k;
            return item.worldCorners[0] + axisX * x + axisY * y;
        };
        for (size_t i = line.begin; i < line.end; ++i) {
            // The underline spans from here to where Glyph leaves the pen.
            const float penBefore = pen;
            GlyphQuad q;
            const bool drawn = _font.Glyph(raster, _glyphs[i].codepoint, pen, 0.0f, q);
            if (_glyphs[i].underline && _glyphs[i].codepoint != '\n') {
                // The underscore's middle stretched over the glyph's advance, spaces included.
                float underscorePen = penBefore;
                GlyphQuad u;
                if (_font.Glyph(raster, '_', underscorePen, 0.0f, u)) {
                    // Cuts 35 percent off each end of the underscore's texture, so its soft ends
                    // leave no gaps between neighbouring glyphs.
                    const float inset = (u.s1 - u.s0) * 0.35f;
                    AddQuad(world(penBefore, u.y1), world(penBefore, u.y0), world(pen, u.y0), world(pen, u.y1),
                            {u.s0 + inset, u.t0}, {u.s1 - inset, u.t1}, _glyphs[i].color);
                }
            }
            // Comes after the pen has moved and the underline is added, as a space needs both.
            if (!drawn)
                continue;
            AddQuad(world(q.x0, q.y1), world(q.x0, q.y0), world(q.x1, q.y0), world(q.x1, q.y1), {q.s0, q.t0},
                    {q.s1, q.t1}, _glyphs[i].color);
        }
    }
}

// Fills `_lines` with half-open ranges into `_glyphs`. With ten units per glyph and a width of 50,
// "abc defg" overflows at 'e' (60): the line is "abc" with width 30, and the next starts with 60 -
// (30 + 10) = 20 for "de".
void UiRenderer::WrapLines(float maxWidth) {
    // Breaks at the last space before the width runs out; a word longer than the line stays whole.
    _lines.clear();
    // SIZE_MAX means the current line has no space to break at.
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float width = 0.0f, widthAtSpace = 0.0f;
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const GlyphRef& g = _glyphs[i];
        if (g.codepoint == '\n') {
            _lines.push_back({lineStart, i, width});
            // The newline itself belongs to neither line, so it is not drawn.
            lineStart = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (g.codepoint == ' ') {
            lastSpace = i;
            // Taken before the space's advance is added, so centred and right-aligned lines ignore
            // the space they break at.
            widthAtSpace = width;
        }
        width += g.advance;
        // The last condition stops a leading space from producing an empty line.
        if (width > maxWidth && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            _lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            // Keeps the width of what was already read past the break, less the dropped space.
            width -= widthAtSpace + _glyphs[lastSpace].advance;
            lastSpace = SIZE_MAX;
        }
    }
    // Added even when empty, so empty text or a trailing newline still counts as a line for
    // vertical alignment.
    _lines.push_back({lineStart, _glyphs.size(), width});
}

// `srgb` is not compared, because a given texture is passed with the same flag each time. The
// flush must come before the batch changes, as the waiting vertices belong to the old state.
void UiRenderer::Use(GLuint texture, bool srgb, const glm::mat4& projection) {
    if (texture == _batch.texture && projection == _batch.projection)
        return;
    Flush();
    _batch.texture = texture;
    _batch.srgb = srgb;
    _batch.projection = projection;
}

// Relies on Draw having bound the program, the vertex array and texture unit 0. The batch settings
// stay as they are, so more vertices may follow under them.
void UiRenderer::Flush() {
    if (_vertices.empty())
        return;
    glUniformMatrix4fv(_program.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(_batch.projection));
    glUniform1i(_program.Uniform("uSrgb"), _batch.srgb ? 1 : 0);
    // Bound here rather than in Use, since building a font page in between changes the binding.
    glBindTexture(GL_TEXTURE_2D, _batch.texture);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    if (bytes > _capacity) {
        // Doubled so that slowly growing frames do not reallocate each time; 6000 bytes reserve
        // 12000.
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    ++_drawCalls;
    _vertices.clear();
}

void UiRenderer::Draw(int width, int height) {
    _drawCalls = 0;
    Engine::CanvasWalk::Collect(_items);
    // Leaves before touching GL state, with the draw count at 0.
    if (_items.empty())
        return;
    glViewport(0, 0, width, height);
    // Without a depth test, later items cover earlier ones, so the order of `_items` decides what
    // is on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that it adds up as coverage: 0.5 over an empty
    // target stores 0.5, where the colour factor would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform1i(_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    // Starts from a known state, since the last frame's texture or projection may no longer apply.
    _batch = Batch{_white, false, glm::mat4(1.0f)};
    for (const Engine::UiDrawItem& item : _items) {
        glm::mat4 projection;
        if (!ProjectionFor(item, width, height, projection))
            continue;
        if (item.text) {
            const int raster = TextRaster(item, *item.text);
            // May rasterise the page on first use, and must precede AddText so the glyphs join the
            // right batch.
            Use(_font.Texture(raster), false, projection);
            AddText(item, *item.text, raster);
        } else if (item.image) {
            AddImage(item, *item.image, projection);
        } else if (item.rawImage) {
            AddRawImage(item, *item.rawImage, projection);
        }
    }
    // The last batch has no following Use to push it out.
    Flush();
    glBindVertexArray(0);
    // Depth testing and culling stay off, so whatever draws next must enable them if it needs
    // them.
    glDisable(GL_BLEND);
}

} // namespace Tarnvale::App
