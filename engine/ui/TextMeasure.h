#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// How large a text is drawn, in canvas units at a font size: the window's renderer measures
/// with its font; without one (headless) TextMeasure estimates.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    /// The advance of one line of `text` (UTF-8, no line breaks).
    virtual float LineWidth(std::string_view text, const std::string& fontName, int fontSize) = 0;
    /// The distance from one baseline to the next.
    virtual float LineHeight(const std::string& fontName, int fontSize) = 0;
};

/// The measure the layout pass reads a text's preferred size from. Main thread only.
namespace TextMeasure {

/// Average advance and line height of the estimate, as shares of the font size.
inline constexpr float EstimatedAdvance = 0.55f;
inline constexpr float EstimatedLineHeight = 1.2f;

/// Makes `measurer` the one in use (null: the estimate) and returns the previous one.
ITextMeasurer* SetCurrent(ITextMeasurer* measurer);
/// The widest line of `text` (lines split at '\n').
float Width(std::string_view text, const std::string& fontName, int fontSize);
/// The height of `text`'s lines (one line at least).
float Height(std::string_view text, const std::string& fontName, int fontSize);

} // namespace TextMeasure

} // namespace Engine
