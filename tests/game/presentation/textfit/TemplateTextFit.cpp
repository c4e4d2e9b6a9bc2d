/*
 * Finds template texts that overflow their label boxes, using glyph widths from a TrueType font.
 * The constructor loads the font and AddLocale() supplies string tables; both have to come before
 * Check(), which reports nothing when there are no locales. Check() walks the template once for
 * label boxes and once for localized bindings, and joins the two by node path. For each box and
 * locale it gathers the possible texts, and Measure() fills in placeholders, strips tags, wraps
 * the words and records an overflow.
 */
#include "tests/game/presentation/textfit/TemplateTextFit.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "engine/ui/RichText.h"

namespace Tarnvale::Testing {

namespace {
// The size a template's root is laid out in, and the size a screen canvas takes in CollectBoxes().
constexpr float kScreenWidth = 1080.0f;
constexpr float kScreenHeight = 1920.0f;
} // namespace

// Keeps the stb type out of the header. The info holds a pointer into the bytes of `_font`, so
// that buffer must not be resized or freed while text is measured.
struct TemplateTextFit::FontInfo {
    stbtt_fontinfo info{};
};

namespace {

/// The canvas draws the code points its atlas holds; the rest as '?'.
uint32_t DrawnCodepoint(uint32_t cp) {
    // A dash such as U+2014 lies outside these ranges and is measured with the width of '?'. The
    // ranges have to match the atlas, or measured widths differ from drawn ones.
    const bool held = (cp >= 32 && cp < 127) || (cp >= 160 && cp < 256) || (cp >= 0x400 && cp < 0x460);
    return held ? cp : '?';
}

// Decodes one code point and moves `i` past it; `i` must be inside the text. A bad lead byte or a
// sequence cut off by the end consumes one byte and gives '?', so callers' loops always advance.
uint32_t NextUtf8(std::string_view text, size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return '?';
    }
    // The mask keeps the payload bits of the lead byte. For the bytes D0 94, `extra` is 1 and the
    // mask 0x1F, which leaves 0x10; adding the low six bits of 94 gives 0x414.
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3Fu);
    i += size_t(extra) + 1;
    return cp;
}

/// "{0}", "{1:ACR}": a two-digit amount as the counters mostly show; in a tag ("<color={2}>"), a colour.
std::string WithSampleArguments(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        // Only a digit right after the brace marks an argument, so "{0}/{1}" becomes "88/88" while
        // "{name}" or an unclosed brace is copied unchanged.
        if (close != std::string::npos && close > i + 1 && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += i > 0 && text[i - 1] == '=' ? "#FFFFFF" : "88";
            i = close;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Follows table, entry and then the keys of `keyPath`, and returns null at the first step that is
// missing. The result points into `tables`. Each contains() comes before the const operator[],
// which must not be given an absent key.
const nlohmann::json* Select(const nlohmann::json& tables, const std::string& table, const std::string& entry,
                             const std::string& keyPath) {
    if (!tables.contains(table) || (!entry.empty() && !tables[table].contains(entry)))
        return nullptr;
    const nlohmann::json* at = entry.empty() ? &tables[table] : &tables[table][entry];
    std::stringstream keys(keyPath);
    for (std::string key; std::getline(keys, key, '/');) {
        // Empty keys are skipped, so an empty path selects the entry itself and "a//b" reads the
        // same as "a/b".
        if (key.empty())
            continue;
        if (!at->is_object() || !at->contains(key))
            return nullptr;
        at = &(*at)[key];
    }
    return at;
}

// Gathers strings at any depth of objects and arrays; numbers, booleans and nulls add nothing.
void StringLeaves(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string())
        out.push_back(value.get<std::string>());
    else if (value.is_object() || value.is_array())
        for (const auto& item : value)
            StringLeaves(item, out);
}

/// A string member, empty when it is missing or not a string.
std::string StringOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return {};
    return object[key].get<std::string>();
}

std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

float Component(const nlohmann::json& rect, const char* field, const char* axis, float fallback) {
    if (!rect.contains(field) || !rect[field].is_object() || !rect[field].contains(axis) || !rect[field][axis].is_number())
        return fallback;
    return rect[field][axis].get<float>();
}

/// The bindings of a template's components: a localized string beside the path of the label it fills.
void CollectBindings(const nlohmann::json& value, std::map<std::string, std::vector<const nlohmann::json*>>& out) {
    // Two bindings can fill the same "_titleText" label, which is why the map keeps a list for
    // each path.
    static const std::pair<const char*, const char*> kPairs[] = {
        {"LocalizedText", "Text"}, {"_localizedLabel", "_label"}, {"_titleLocalized", "_titleText"},
        {"_titleCraftLocalized", "_titleText"}};
    if (value.is_object()) {
        // The label's value is itself a node path and becomes the key Check() looks up. The stored
        // pointers lead into the template, which must outlive the map.
        for (const auto& [binding, label] : kPairs)
            if (value.contains(binding) && value.contains(label) && value[label].is_string() &&
                value[binding].is_object() && value[binding].contains("localizedString"))
                out[value[label].get<std::string>()].push_back(&value[binding]);
        // Descends into all members, so bindings nested inside a component's own data are found as
        // well.
        for (const auto& item : value)
            CollectBindings(item, out);
    } else if (value.is_array()) {
        for (const auto& item : value)
            CollectBindings(item, out);
    }
}

} // namespace

std::string TextOverflow::Describe() const {
    std::ostringstream s;
    s << templateName << ": " << path << " [" << locale << "] \"" << text << "\"";
    if (overWidth > 0.0f)
        s << " runs " << overWidth << " past its width";
    // Joins the two parts only when both axes overflow: "runs 12 past its width and runs 30 past
    // its height".
    if (overWidth > 0.0f && overHeight > 0.0f)
        s << " and";
    if (overHeight > 0.0f)
        s << " runs " << overHeight << " past its height";
    return s.str();
}

TemplateTextFit::TemplateTextFit(const std::filesystem::path& fontFile) : _info(std::make_shared<FontInfo>()) {
    std::ifstream in(fontFile, std::ios::binary);
    _font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty test comes first because the stb calls read the font's header bytes. A file that
    // cannot be opened also ends up here as empty.
    if (_font.empty() || !stbtt_InitFont(&_info->info, _font.data(), stbtt_GetFontOffsetForIndex(_font.data(), 0)))
        throw std::runtime_error(fontFile.string() + ": not a TrueType font");
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_info->info, &ascent, &descent, &lineGap);
    // Descent is negative below the baseline, so subtracting it adds its depth.
    _lineUnits = float(ascent - descent + lineGap);
    // The scale is for a height of 1, so later results are multiplied by the font size. With
    // ascent 900, descent -300 and a gap of 60, a line is 1260 units and the scale 1/1200, which
    // gives 42 at size 40.
    _unitsPerPixel1 = stbtt_ScaleForPixelHeight(&_info->info, 1.0f);
}

// Adding the same code again replaces its tables; a file without "tables" throws.
void TemplateTextFit::AddLocale(const std::string& code, const nlohmann::json& file) {
    _locales[code] = file.at("tables");
}

std::string TemplateTextFit::Localized(const std::string& locale, const nlohmann::json& binding) const {
    const auto it = _locales.find(locale);
    if (it == _locales.end() || !binding.is_object() || !binding.contains("localizedString"))
        return {};
    const nlohmann::json& at = binding["localizedString"];
    const nlohmann::json* value =
        Select(it->second, StringOf(at, "table"), StringOf(at, "entry"), StringOf(binding, "selectedKeyPath"));
    // A path that stops at an object or array also gives an empty string, since only a text can be
    // shown.
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Adds up glyph advances in font units and scales once at the end. Kerning is not included, and
// NextUtf8() moves `i`, so the loop has no step of its own.
float TemplateTextFit::LineWidth(std::string_view line, int fontSize) const {
    float width = 0.0f;
    for (size_t i = 0; i < line.size();) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&_info->info, int(DrawnCodepoint(NextUtf8(line, i))), &advance, &bearing);
        width += float(advance);
    }
    return width * _unitsPerPixel1 * float(fontSize);
}

float TemplateTextFit::LineHeight(int fontSize) const { return _lineUnits * _unitsPerPixel1 * float(fontSize); }

// Works out a node's size before visiting its children, because their anchors are fractions of it.
// Nodes without text produce no box but still pass their size down.
void TemplateTextFit::CollectBoxes(const nlohmann::json& node, const std::string& parentPath, float parentWidth,
                                   float parentHeight, bool inCanvas, std::map<std::string, Box>& boxes) const {
    const std::string path = Join(parentPath, StringOf(node, "name"));
    float width = parentWidth, height = parentHeight;
    const nlohmann::json* text = nullptr;
    bool growsWide = false, growsTall = false, screenCanvas = false, canvas = false;
    static const nlohmann::json kNone = nlohmann::json::array();
    const nlohmann::json& components = node.contains("components") && node["components"].is_array() ? node["components"] : kNone;
    for (const auto& component : components) {
        const std::string type = StringOf(component, "type");
        if (type == "RectTransform") {
            // Position and pivot do not affect size. Anchors 0.1 and 0.9 in a parent of 1080 span
            // 864, and a delta of -24 leaves 840.
            width = parentWidth * (Component(component, "_anchorMax", "x", 0.5f) - Component(component, "_anchorMin", "x", 0.5f)) +
                    Component(component, "_sizeDelta", "x", 100.0f);
            height = parentHeight * (Component(component, "_anchorMax", "y", 0.5f) - Component(component, "_anchorMin", "y", 0.5f)) +
                     Component(component, "_sizeDelta", "y", 100.0f);
        } else if (type == "Canvas") {
            canvas = true;
            // A screen canvas at the root of its tree fills the reference screen, whatever its rect says.
            screenCanvas = !inCanvas && StringOf(component, "_renderMode") != "WorldSpace";
        } else if (type == "Text") {
            text = &component;
        } else if (type == "ContentSizeFitter") {
            // A label sized to its text has no box of its own on that axis.
            growsWide = StringOf(component, "_horizontalFit") == "PreferredSize";
            growsTall = StringOf(component, "_verticalFit") == "PreferredSize";
        }
    }
    // Applied after the loop so that the result does not depend on whether Canvas or RectTransform
    // is listed first.
    if (screenCanvas) {
        width = kScreenWidth;
        height = kScreenHeight;
    }
    if (text) {
        Box box;
        box.width = width;
        box.height = height;
        box.fontSize = text->contains("_fontSize") && (*text)["_fontSize"].is_number() ? (*text)["_fontSize"].get<int>() : 14;
        // Rich text counts as on unless the field is present and false.
        box.richText = !text->contains("_supportRichText") || (*text)["_supportRichText"] != false;
        box.growsWide = growsWide;
        box.growsTall = growsTall;
        box.authored = StringOf(*text, "_text");
        // Boxes are keyed by path alone, so when siblings share a name the last one visited is
        // kept.
        boxes[path] = box;
    }
    const nlohmann::json& children = node.contains("children") && node["children"].is_array() ? node["children"] : kNone;
    // Any canvas, world-space ones included, marks its subtree, so a nested canvas keeps the size
    // from its rect.
    for (const auto& child : children)
        CollectBoxes(child, path, width, height, inCanvas || canvas, boxes);
}

void TemplateTextFit::Measure(const std::string& templateName, const std::string& path, const Box& box,
                              const std::string& locale, const std::string& text, std::vector<TextOverflow>& out) const {
    // Arguments are filled in before tags are stripped, so "<color={2}>" is already
    // "<color=#FFFFFF>" when StripTags() sees it.
    const std::string sampled = WithSampleArguments(text);
    const std::string shown = box.richText ? Engine::RichText::StripTags(sampled) : sampled;
    if (shown.empty())
        return;
    // As the canvas wraps: at the last space before the width runs out; a longer word stays whole.
    const float space = LineWidth(" ", box.fontSize);
    float widestWord = 0.0f;
    int lines = 0;
    std::stringstream paragraphs(shown);
    for (std::string paragraph; std::getline(paragraphs, paragraph, '\n');) {
        // An empty paragraph still takes a line: "a\n\nb" counts three.
        ++lines;
        float lineWidth = 0.0f;
        std::stringstream words(paragraph);
        bool first = true;
        for (std::string word; std::getline(words, word, ' ');) {
            const float wordWidth = LineWidth(word, box.fontSize);
            widestWord = std::max(widestWord, wordWidth);
            // The first word never wraps. In a box 100 wide with a space of 5, words of 60 and 30
            // share a line at 95; a third of 20 would reach 120, so it starts line two.
            if (!first && !box.growsWide && lineWidth + space + wordWidth > box.width) {
                ++lines;
                lineWidth = wordWidth;
            } else {
                lineWidth += (first ? 0.0f : space) + wordWidth;
            }
            first = false;
        }
    }
    // getline() yields no last empty piece, so the line opened by a trailing newline is added
    // here.
    if (shown.back() == '\n')
        ++lines;
    // Half a unit of slack: the boxes are authored in whole units.
    const float overWidth = box.growsWide ? 0.0f : widestWord - box.width;
    // An axis that grows with its text cannot overflow. When the width grows, only explicit
    // newlines add lines to this height.
    const float overHeight = box.growsTall ? 0.0f : float(lines) * LineHeight(box.fontSize) - box.height;
    // Each axis has to pass the slack by itself: 0.4 too wide and 3 too tall is reported as a
    // height overflow only. The stored text is the one before sampling, so it can be searched for
    // in the content.
    if (overWidth > 0.5f || overHeight > 0.5f)
        out.push_back({templateName, path, locale, text, std::max(0.0f, overWidth > 0.5f ? overWidth : 0.0f),
                       std::max(0.0f, overHeight > 0.5f ? overHeight : 0.0f)});
}

std::vector<TextOverflow> TemplateTextFit::Check(const std::string& templateName, const nlohmann::json& root) const {
    std::map<std::string, Box> boxes;
    CollectBoxes(root, "", kScreenWidth, kScreenHeight, false, boxes);
    std::map<std::string, std::vector<const nlohmann::json*>> bindings;
    CollectBindings(root, bindings);

    std::vector<TextOverflow> out;
    // The authored text is measured once per locale too. Bindings whose path matches no text box
    // are not measured.
    for (const auto& [path, box] : boxes)
        for (const auto& [locale, tables] : _locales) {
            std::vector<std::string> texts;
            if (!box.authored.empty())
                texts.push_back(box.authored);
            if (auto it = bindings.find(path); it != bindings.end())
                for (const nlohmann::json* binding : it->second) {
                    const auto& at = (*binding)["localizedString"];
                    if (const nlohmann::json* value = Select(tables, StringOf(at, "table"), StringOf(at, "entry"),
                                                             StringOf(*binding, "selectedKeyPath"));
                        value && value->is_string())
                        texts.push_back(value->get<std::string>());
                }
            for (const ShownTexts& shown : _shown)
                if (shown.templateName == templateName && shown.path == path)
                    if (const nlohmann::json* value = Select(tables, shown.table, shown.entry, shown.keyPath))
                        StringLeaves(*value, texts);
            // An authored text often equals one of its localized forms. unique() drops only
            // neighbouring duplicates, so sorting first keeps the same overflow from being
            // reported twice for a locale.
            std::sort(texts.begin(), texts.end());
            texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
            for (const std::string& text : texts)
                Measure(templateName, path, box, locale, text, out);
        }
    return out;
}

} // namespace Tarnvale::Testing
