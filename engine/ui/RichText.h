#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace Engine {

/// One stretch of text drawn in one colour and style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const TextRun&) const = default;
};

/// Splits a label's text into coloured runs for the renderer.
/// Understands `<color=#RRGGBB>`, `<color=#RRGGBBAA>`, `<color=name>` (red, green, blue, white, black,
/// yellow, cyan, magenta, orange, purple, grey/gray and a few more) closed by `</color>`, nested freely,
/// and `<b>`/`<i>`/`<u>` with their closing tags. Anything that is not one of these tags, including a colour
/// tag with a malformed value or a stray closing tag, stays in the text as written, so a typo in
/// authored content shows up on screen instead of swallowing the label.
class RichText {
public:
    /// Replaces `runs` with the runs of `text`; text outside colour tags gets `baseColor`.
    /// Adjacent stretches of equal style are merged; empty stretches produce no run.
    static void Parse(std::string_view text, Color baseColor, std::vector<TextRun>& runs);

    /// A named or `#RRGGBB[AA]` colour; false (and `color` untouched) when the value is not one.
    static bool TryParseColor(std::string_view value, Color& color);

    /// The text without any of the tags Parse understands.
    static std::string StripTags(std::string_view text);
};

} // namespace Engine
