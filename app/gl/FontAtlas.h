#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "app/gl/Gl.h"

namespace Tarnvale::App {

/// One glyph quad in pixels (y grows downwards from the baseline) and its texture coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

/// A TrueType font rasterised with stb_truetype into GL textures, one per pixel size, made the
/// first time a size is asked for and kept. Covers Latin, Latin-1 and Cyrillic; other code
/// points draw as '?'.
class FontAtlas {
public:
    /// Reads the font file. Throws std::runtime_error naming the file when it is missing or not a font.
    explicit FontAtlas(const std::filesystem::path& fontFile);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The texture of a size (sizes are rounded to a few steps, see SnapSize).
    GLuint Texture(int pixelSize);
    /// Advances `x` past `codepoint` and gives its quad at baseline `y`; false for a blank glyph.
    bool Glyph(int pixelSize, uint32_t codepoint, float& x, float y, GlyphQuad& quad);
    /// Horizontal advance of a glyph, without drawing.
    float Advance(int pixelSize, uint32_t codepoint);
    /// Ascent and line height of a size, in pixels.
    float Ascent(int pixelSize);
    float LineHeight(int pixelSize);
    /// The size actually rasterised for a requested size.
    static int SnapSize(int pixelSize);

private:
    struct Page;
    Page& PageFor(int pixelSize);

    std::vector<unsigned char> _fontData;
    std::map<int, std::unique_ptr<Page>> _pages;
    float _ascentUnits = 0, _descentUnits = 0, _lineGapUnits = 0;
    float _unitsToPixelsAt1 = 0;
};

/// Decodes the next UTF-8 code point of `text` at `i` and moves `i` past it; bad bytes give '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace Tarnvale::App
