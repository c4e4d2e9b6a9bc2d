/*
 * Checks how marked-up text is split into runs that carry a colour and style flags, and how the
 * tags are stripped to leave the visible text. A table pairs each input with its expected runs,
 * and one parameterised test compares them field by field. Many rows cover malformed or unknown
 * tags, which must come through as ordinary text in the surrounding style.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace Engine {
namespace {

// A grey that no tag in the table asks for, so text left in the default colour can be told from
// coloured text.
const Color Base(0.5f, 0.5f, 0.5f, 1);
const Color Red(1, 0, 0, 1);
// The named colour green follows the HTML value, whose green channel is 128 rather than 255.
const Color Green(0, 128 / 255.0f, 0, 1);

struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextParse, SplitsIntoColouredRuns) {
    std::vector<TextRun> runs;
    RichText::Parse(GetParam().text, Base, runs);
    // This has to stop the test on a mismatch, because the loop indexes both lists up to the size
    // of the first.
    ASSERT_EQ(runs.size(), GetParam().expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, GetParam().expected[i].text) << "run " << i;
        EXPECT_FLOAT_EQ(runs[i].color.r, GetParam().expected[i].color.r) << "run " << i;
        EXPECT_FLOAT_EQ(runs[i].color.g, GetParam().expected[i].color.g) << "run " << i;
        EXPECT_FLOAT_EQ(runs[i].color.b, GetParam().expected[i].color.b) << "run " << i;
        EXPECT_FLOAT_EQ(runs[i].color.a, GetParam().expected[i].color.a) << "run " << i;
        EXPECT_EQ(runs[i].bold, GetParam().expected[i].bold) << "run " << i;
        EXPECT_EQ(runs[i].underline, GetParam().expected[i].underline) << "run " << i;
    }
}

// A run ends only where the style really changes, which is why an empty coloured span leaves a
// single run "ab". Closing a tag restores the enclosing style, so "c" in the nested row is red
// again. Eight hex digits carry alpha last: 80 is 128 of 255. In the expected runs the third value
// is bold and the fifth is underline.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        RichCase{"plain", "Hello", {{"Hello", Base}}},
        RichCase{"empty", "", {}},
        RichCase{"hex_colour", "a<color=#FF0000>b</color>c", {{"a", Base}, {"b", Red}, {"c", Base}}},
        RichCase{"lower_case_hex_with_alpha", "<color=#ff000080>x</color>", {{"x", Color(1, 0, 0, 128 / 255.0f)}}},
        RichCase{"named_colour", "<color=red>Low</color> health", {{"Low", Red}, {" health", Base}}},
        RichCase{"quoted_named_colour_any_case", "<COLOR=\"Green\">ok</color>", {{"ok", Green}}},
        RichCase{"nested_colours_restore_outer",
                 "<color=red>a<color=green>b</color>c</color>",
                 {{"a", Red}, {"b", Green}, {"c", Red}}},
        RichCase{"unclosed_tag_colours_to_end", "x<color=red>y", {{"x", Base}, {"y", Red}}},
        RichCase{"stray_close_stays_text", "a</color>b", {{"a</color>b", Base}}},
        RichCase{"bad_hex_stays_text", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", Base}}},
        RichCase{"unknown_name_stays_text", "<color=chartreuse>x", {{"<color=chartreuse>x", Base}}},
        RichCase{"short_hex_stays_text", "<color=#F00>x", {{"<color=#F00>x", Base}}},
        RichCase{"unterminated_tag_stays_text", "a <color=red b", {{"a <color=red b", Base}}},
        RichCase{"less_than_sign_in_text", "1 < 2", {{"1 < 2", Base}}},
        RichCase{"empty_coloured_span_makes_no_run", "a<color=red></color>b", {{"ab", Base}}},
        RichCase{"bold_marks_run", "<b>Big</b> <color=red><b>x</b></color>",
                 {{"Big", Base, true}, {" ", Base}, {"x", Red, true}}},
        RichCase{"underline_marks_run", "<u>Privacy policy</u>!", {{"Privacy policy", Base, false, false, true}, {"!", Base}}},
        RichCase{"stray_underline_close_stays_text", "a</u>", {{"a</u>", Base}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, StripTagsKeepsOnlyTheVisibleText) {
    EXPECT_EQ(RichText::StripTags("<color=#00FF00>+5</color> <b>gold</b>"), "+5 gold");
}

TEST(RichText, ParseReplacesEarlierRuns) {
    // The vector starts with a run in it, so a parser that only appended would leave two.
    std::vector<TextRun> runs{{"old", Red}};
    RichText::Parse("new", Base, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "new");
}

} // namespace
} // namespace Engine
