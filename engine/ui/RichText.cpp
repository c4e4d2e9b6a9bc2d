/*
 * Parse walks the text from left to right and cuts it at each tag that ReadTag recognises. Text
 * between two tags becomes a run in the style that held before the second one. Open colours live
 * on a stack, while bold, italic and underline are depth counters. StripTags joins the runs of the
 * same parse, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Engine {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// The array size must match the number of entries: a larger one would add entries with an empty
// name, which an empty colour value would then match. Green is the half-strength shade (128) and
// lime the full one.
constexpr std::array<NamedColor, 17> NamedColors{{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
}};

// Gives -1 for a character that is not a hex digit, so callers must check before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast is needed because std::tolower is undefined for negative char values,
               // which bytes of non-ASCII text can have.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose, UnderlineOpen, UnderlineClose };

// Reads the tag starting at `text[0] == '<'`; returns its kind and length, None for anything else.
TagKind ReadTag(std::string_view text, size_t& length, Color& color) {
    // The nearest closing bracket ends the candidate, even if another tag starts before it. In "1
    // < 2" followed by a bold tag, the first body also takes in the start of that tag and matches
    // nothing.
    const size_t close = text.find('>');
    if (close == std::string_view::npos)
        return TagKind::None;
    // Counts both brackets. It is set even when the result is None, so it means something only for
    // a recognised tag.
    length = close + 1;
    std::string_view body = text.substr(1, close - 1);
    if (EqualsIgnoreCase(body, "/color"))
        return TagKind::ColorClose;
    if (EqualsIgnoreCase(body, "b"))
        return TagKind::BoldOpen;
    if (EqualsIgnoreCase(body, "/b"))
        return TagKind::BoldClose;
    if (EqualsIgnoreCase(body, "i"))
        return TagKind::ItalicOpen;
    if (EqualsIgnoreCase(body, "/i"))
        return TagKind::ItalicClose;
    if (EqualsIgnoreCase(body, "u"))
        return TagKind::UnderlineOpen;
    if (EqualsIgnoreCase(body, "/u"))
        return TagKind::UnderlineClose;
    constexpr std::string_view prefix = "color=";
    if (body.size() > prefix.size() && EqualsIgnoreCase(body.substr(0, prefix.size()), prefix)) {
        std::string_view value = body.substr(prefix.size());
        // Quotes are dropped only as a matching pair. The size check keeps a lone quote from
        // serving as both its opening and its closing mark.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (RichText::TryParseColor(value, color))
            return TagKind::ColorOpen;
    }
    return TagKind::None;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    if (text.empty())
        return;
    // Tags that change nothing, such as bold inside bold, therefore do not split a run.
    if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
        runs.back().italic == style.italic && runs.back().underline == style.underline) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back(TextRun{std::string(text), style.color, style.bold, style.italic, style.underline});
}

} // namespace

bool RichText::TryParseColor(std::string_view value, Color& color) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Besides fixing the format, this keeps the length even, so reading hex[i + 1] below stays
        // in range.
        if (hex.size() != 6 && hex.size() != 8)
            return false;
        // Alpha starts at 1 and keeps that value when only six digits are given.
        std::array<float, 4> channels{0, 0, 0, 1};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int high = HexDigit(hex[i]);
            const int low = HexDigit(hex[i + 1]);
            if (high < 0 || low < 0)
                return false;
            // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, or about 0.502.
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        color = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    for (const NamedColor& named : NamedColors) {
        if (EqualsIgnoreCase(named.name, value)) {
            color = named.color;
            return true;
        }
    }
    return false;
}

void RichText::Parse(std::string_view text, Color baseColor, std::vector<TextRun>& runs) {
    // The text must not point into the old runs, as their strings are destroyed here.
    runs.clear();
    // Only opened colour tags are stacked: plain text, the common case, allocates nothing here.
    std::vector<Color> colors;
    // Counters let equal tags nest: after two bold openings, one closing leaves the depth at 1 and
    // the text still bold.
    int boldDepth = 0;
    int italicDepth = 0;
    int underlineDepth = 0;
    size_t plainStart = 0;
    size_t i = 0;
    // Captures by reference, so each call gives the style in force at that moment.
    auto style = [&] { return Style{colors.empty() ? baseColor : colors.back(), boldDepth > 0, italicDepth > 0, underlineDepth > 0}; };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t length = 0;
        Color color;
        TagKind kind = ReadTag(text.substr(i), length, color);
        // A closing tag with nothing open is text, not markup.
        if ((kind == TagKind::ColorClose && colors.empty()) || (kind == TagKind::BoldClose && boldDepth == 0) ||
            (kind == TagKind::ItalicClose && italicDepth == 0) || (kind == TagKind::UnderlineClose && underlineDepth == 0))
            kind = TagKind::None;
        if (kind == TagKind::None) {
            // Moves one character rather than the whole candidate, since a real tag may begin
            // before the bracket that ended it. The skipped character stays in the pending text.
            ++i;
            continue;
        }
        // The pending text must be added before the switch changes the style, or it would take on
        // the style of the tag that follows it.
        Append(runs, text.substr(plainStart, i - plainStart), style());
        switch (kind) {
        case TagKind::ColorOpen: colors.push_back(color); break;
        // The stack cannot be empty here, because a stray closing tag was turned into None above.
        case TagKind::ColorClose: colors.pop_back(); break;
        case TagKind::BoldOpen: ++boldDepth; break;
        case TagKind::BoldClose: --boldDepth; break;
        case TagKind::ItalicOpen: ++italicDepth; break;
        case TagKind::ItalicClose: --italicDepth; break;
        case TagKind::UnderlineOpen: ++underlineDepth; break;
        case TagKind::UnderlineClose: --underlineDepth; break;
        case TagKind::None: break;
        }
        i += length;
        plainStart = i;
    }
    // Adds what follows the last tag. Tags still open simply apply up to the end of the text.
    Append(runs, text.substr(plainStart), style());
}

std::string RichText::StripTags(std::string_view text) {
    std::vector<TextRun> runs;
    // The base colour has no effect on the result, since only the text of the runs is used.
    Parse(text, Color::White(), runs);
    std::string plain;
    for (const TextRun& run : runs)
        plain += run.text;
    return plain;
}

} // namespace Engine
