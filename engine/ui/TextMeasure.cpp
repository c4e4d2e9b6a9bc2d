/*
 * Measures text line by line through the installed measurer, or from fixed shares of the font size
 * while none is installed.
 */
#include "engine/ui/TextMeasure.h"

#include <algorithm>

namespace Engine::TextMeasure {

namespace {

ITextMeasurer* s_current = nullptr;

/// Code points, not bytes: a Cyrillic letter is two bytes and one glyph.
float EstimatedLineWidth(std::string_view line, int fontSize) {
    size_t codepoints = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so the mask leaves them out: three two-byte
    // letters count as 3, and at size 20 give 3 * 0.55 * 20 = 33.
    for (const char c : line)
        codepoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return static_cast<float>(codepoints) * EstimatedAdvance * static_cast<float>(fontSize);
}

} // namespace

ITextMeasurer* SetCurrent(ITextMeasurer* measurer) {
    ITextMeasurer* previous = s_current;
    s_current = measurer;
    return previous;
}

float Width(std::string_view text, const std::string& fontName, int fontSize) {
    float widest = 0.0f;
    size_t start = 0;
    // With <= an empty text still measures one empty line. On the last line end is text.size(), so
    // start becomes size + 1 and the loop stops.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        widest = std::max(widest, s_current ? s_current->LineWidth(line, fontName, fontSize)
                                            : EstimatedLineWidth(line, fontSize));
        start = end + 1;
    }
    return widest;
}

float Height(std::string_view text, const std::string& fontName, int fontSize) {
    const float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    const float lineHeight = s_current ? s_current->LineHeight(fontName, fontSize)
                                       : EstimatedLineHeight * static_cast<float>(fontSize);
    return lines * lineHeight;
}

} // namespace Engine::TextMeasure
