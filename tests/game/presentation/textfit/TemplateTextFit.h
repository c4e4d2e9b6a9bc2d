#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarnvale::Testing {

/// A text that does not fit its box as the canvas draws it: wrapped at spaces to the box's width,
/// one line height per line.
struct TextOverflow {
    std::string templateName;
    std::string path;
    std::string locale;
    std::string text;
    /// How far the widest word runs past the box's width, and the lines past its height.
    float overWidth = 0.0f;
    float overHeight = 0.0f;
    std::string Describe() const;
};

/// Texts a label shows that are not in its template: every string below `keyPath` (keys joined by
/// '/') of `entry` in `table` (the whole table for an empty entry), set by code from data at run time.
struct ShownTexts {
    std::string templateName;
    std::string path;
    std::string table;
    std::string entry;
    std::string keyPath;
};

/// Measures the texts of templates with one TrueType font, in canvas units at each text's font size.
class TemplateTextFit {
public:
    /// Throws std::runtime_error naming the file when it is not a font.
    explicit TemplateTextFit(const std::filesystem::path& fontFile);

    /// A locale's string tables ({"tables": {...}} of content/localization/<code>.json).
    void AddLocale(const std::string& code, const nlohmann::json& file);
    void AddShownTexts(ShownTexts shown) { _shown.push_back(std::move(shown)); }

    /// Every text of the template in every locale: the authored text, the localized bindings that
    /// name its path, and its shown texts. A template's root lies in a 1080 x 1920 canvas.
    std::vector<TextOverflow> Check(const std::string& templateName, const nlohmann::json& root) const;

    /// The text a localized binding ({"localizedString": {...}, "selectedKeyPath": ...}) reads in a
    /// locale; empty when it names nothing that is a text there.
    std::string Localized(const std::string& locale, const nlohmann::json& binding) const;

    float LineWidth(std::string_view line, int fontSize) const;
    float LineHeight(int fontSize) const;

private:
    struct Box {
        float width = 0.0f, height = 0.0f;
        int fontSize = 14;
        bool richText = true;
        bool growsWide = false, growsTall = false;
        std::string authored;
    };
    void CollectBoxes(const nlohmann::json& node, const std::string& parentPath, float parentWidth, float parentHeight,
                      bool inCanvas, std::map<std::string, Box>& boxes) const;
    void Measure(const std::string& templateName, const std::string& path, const Box& box, const std::string& locale,
                 const std::string& text, std::vector<TextOverflow>& out) const;

    std::vector<unsigned char> _font;
    float _unitsPerPixel1 = 0.0f;
    float _lineUnits = 0.0f;
    std::map<std::string, nlohmann::json> _locales;
    std::vector<ShownTexts> _shown;
    struct FontInfo;
    std::shared_ptr<FontInfo> _info;
};

} // namespace Tarnvale::Testing
