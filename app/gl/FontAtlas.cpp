/*
 * Rasterises a font into one GL texture per size and answers where a glyph sits in it and how far
 * it moves the pen. Sizes pass through SnapSize first, so nearby requests share a page; PageFor
 * builds a missing page on demand and the destructor deletes the textures. Quads, advances and
 * line metrics all come back in pixels of the snapped size, so callers scale them to the size they
 * want. Building and deleting pages needs a current GL context.
 */
#include "app/gl/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Tarnvale::App {

namespace {

// Used both when packing and when reading quads back; the two must agree or texture coordinates
// come out wrong.
constexpr int kAtlasSize = 1024;
struct Range {
    uint32_t first;
    int count;
};
// First code point and count. '?' must stay covered, because Glyph falls back to it.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x400, 0x60}};
// Must stay ascending: SnapSize takes the first entry that is large enough.
constexpr int kSizes[] = {10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 48, 56, 64, 72, 88, 104};

} // namespace

struct FontAtlas::Page {
    GLuint texture = 0;
    int size = 0;
    std::vector<stbtt_packedchar> chars[std::size(kRanges)];
};

// Needs `i` below the text's size. The lead byte's high bits tell how many continuation bytes
// follow, -1 marking a byte that cannot start a sequence.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    // Plain char may be signed, which would spoil the shifts and comparisons below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A bad lead byte or a sequence cut off by the end consumes one byte only, so decoding resumes
    // at the next one.
    if (extra < 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return '?';
    }
    // Keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and the loop makes (3 << 6)
    // | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

FontAtlas::FontAtlas(const std::filesystem::path& fontFile) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(fontFile.string() + ": cannot open the font file");
    // The bytes are kept for the atlas's lifetime, since each new page is rasterised from them.
    _fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty check comes first, so stb is not handed an empty buffer.
    if (_fontData.empty() || !stbtt_InitFont(&info, _fontData.data(), stbtt_GetFontOffsetForIndex(_fontData.data(), 0)))
        throw std::runtime_error(fontFile.string() + ": not a TrueType font");
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascentUnits = float(ascent);
    _descentUnits = float(descent);
    _lineGapUnits = float(lineGap);
    // Scale for a height of one pixel; it is linear, so multiplying by a size gives that size's
    // scale.
    _unitsToPixelsAt1 = stbtt_ScaleForPixelHeight(&info, 1.0f);
}

FontAtlas::~FontAtlas() {
    for (auto& [size, page] : _pages)
        glDeleteTextures(1, &page->texture);
}

// Rounds up so glyphs are shrunk rather than enlarged: 15 gives 16. Past the last step it stays
// there, so 200 gives 104.
int FontAtlas::SnapSize(int pixelSize) {
    for (int size : kSizes)
        if (size >= pixelSize)
            return size;
    return kSizes[std::size(kSizes) - 1];
}

FontAtlas::Page& FontAtlas::PageFor(int pixelSize) {
    const int size = SnapSize(pixelSize);
    auto it = _pages.find(size);
    if (it != _pages.end())
        return *it->second;
    auto page = std::make_unique<Page>();
    page->size = size;
    std::vector<unsigned char> pixels(size_t(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr);
    // Small sizes get double horizontal resolution, which keeps glyphs placed at fractions of a
    // pixel smoother.
    stbtt_PackSetOversampling(&pack, size < 40 ? 2 : 1, 1);
    stbtt_pack_range ranges[std::size(kRanges)];
    for (size_t r = 0; r < std::size(kRanges); ++r) {
        // stb writes the glyph records straight into this array, so it needs its full length
        // before packing.
        page->chars[r].resize(size_t(kRanges[r].count));
        ranges[r] = {};
        ranges[r].font_size = float(size);
        ranges[r].first_unicode_codepoint_in_range = int(kRanges[r].first);
        ranges[r].num_chars = kRanges[r].count;
        ranges[r].chardata_for_range = page->chars[r].data();
    }
    stbtt_PackFontRanges(&pack, _fontData.data(), 0, ranges, int(std::size(kRanges)));
    stbtt_PackEnd(&pack);
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The atlas holds coverage only; sample it as white with that alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Taken before the move; the page stays at the same address on the heap, so the reference
    // outlives the map insertion.
    Page& result = *page;
    _pages.emplace(size, std::move(page));
    return result;
}

GLuint FontAtlas::Texture(int pixelSize) { return PageFor(pixelSize).texture; }

namespace {
// Finds the range holding a code point and its offset there: 'A' (65) is range 0, index 33, and
// U+042F is range 2, index 47. The outputs stay untouched on failure.
bool Locate(uint32_t codepoint, size_t& range, int& index) {
    for (size_t r = 0; r < std::size(kRanges); ++r)
        if (codepoint >= kRanges[r].first && codepoint < kRanges[r].first + uint32_t(kRanges[r].count)) {
            range = r;
            index = int(codepoint - kRanges[r].first);
            return true;
        }
    return false;
}
} // namespace

bool FontAtlas::Glyph(int pixelSize, uint32_t codepoint, float& x, float y, GlyphQuad& quad) {
    Page& page = PageFor(pixelSize);
    size_t range = 0;
    int index = 0;
    if (!Locate(codepoint, range, index))
        Locate('?', range, index);
    stbtt_aligned_quad q;
    // The final 0 turns off snapping to whole pixels, so the pen keeps its fractions and scaled
    // text stays evenly spaced.
    stbtt_GetPackedQuad(page.chars[range].data(), kAtlasSize, kAtlasSize, index, &x, &y, &q, 0);
    // Text is drawn at the requested size from the nearest larger raster.
    quad = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1};
    // Only the plain space reports blank; its quad is filled and the pen moved all the same.
    return codepoint != ' ';
}

// Runs Glyph with the pen at 0, so where the pen ends is the advance.
float FontAtlas::Advance(int pixelSize, uint32_t codepoint) {
    float x = 0;
    GlyphQuad quad;
    Glyph(pixelSize, codepoint, x, 0, quad);
    return x;
}

float FontAtlas::Ascent(int pixelSize) { return _ascentUnits * _unitsToPixelsAt1 * float(SnapSize(pixelSize)); }

// Descent is negative below the baseline, hence the subtraction. With ascent 800, descent -200 and
// gap 90, size 20 gives 1090 / 1000 * 20 = 21.8.
float FontAtlas::LineHeight(int pixelSize) {
    return (_ascentUnits - _descentUnits + _lineGapUnits) * _unitsToPixelsAt1 * float(SnapSize(pixelSize));
}

} // namespace Tarnvale::App
