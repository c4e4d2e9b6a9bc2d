/*
 * Checks that labels and the groups around them take their size from their text, both with an
 * installed text measurer and with the built-in estimate used when there is none. The measurer is
 * a process-wide pointer, so the parameterised fixture clears it after each case. Each test builds
 * a canvas with a small rectangle, adds text and a size fitter, forces a layout rebuild and then
 * reads the rectangle. The rebuild must come last, after text, font size and fit modes are set.
 */
#include "UiFixture.h"

#include <string>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

namespace Engine::UiTest {
namespace {

/// Ten units per code point and a line height of twice the font size.
class FixedMeasurer final : public ITextMeasurer {
public:
    // In UTF-8 the continuation bytes have 10 as their top two bits. Counting the other bytes
    // gives the number of code points, so a two-byte letter adds 10 units, not 20.
    float LineWidth(std::string_view text, const std::string&, int) override {
        size_t codepoints = 0;
        for (const char c : text)
            codepoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return 10.0f * static_cast<float>(codepoints);
    }
    float LineHeight(const std::string&, int fontSize) override { return 2.0f * static_cast<float>(fontSize); }
};

struct MeasureCase {
    const char* name;
    std::string text;
    // When false no measurer is installed and the expected size comes from the estimate.
    bool withMeasurer;
    glm::vec2 expected;
};

class TextMeasureTest : public UiFixture, public ::testing::WithParamInterface<MeasureCase> {
protected:
    // The measurer lives on the test body's stack and is gone by the time this runs. Clearing the
    // pointer here keeps the base fixture's teardown and later tests from reaching it.
    ~TextMeasureTest() override { TextMeasure::SetCurrent(nullptr); }
};

TEST_P(TextMeasureTest, AFittedLabelTakesTheSizeOfItsText) {
    const MeasureCase& row = GetParam();
    FixedMeasurer measurer;
    if (row.withMeasurer)
        TextMeasure::SetCurrent(&measurer);
    Canvas* canvas = MakeCanvas("Hud");
    // The 10 x 10 starting size matches no expected size, so a fitter that did nothing would fail
    // the case.
    RectTransform* rect = MakeRect(canvas, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    auto* label = rect->GetGameObject()->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText(row.text);
    auto* fitter = rect->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    fitter->SetVerticalFit(FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    EXPECT_FLOAT_EQ(rect->GetRect().width, row.expected.x);
    EXPECT_FLOAT_EQ(rect->GetRect().height, row.expected.y);
}

// The estimate is 0.55 of the font size per code point and 1.2 of it per line: "Hello" at size 20
// is 5 * 11 = 55 wide and 24 high. With the measurer the widest line sets the width, so "there"
// gives 50, and two lines of 40 give 80. Empty text still takes one line's height.
INSTANTIATE_TEST_SUITE_P(
    Text, TextMeasureTest,
    ::testing::Values(MeasureCase{"estimated_one_line", "Hello", false, {5 * 0.55f * 20, 1.2f * 20}},
                      MeasureCase{"estimated_cyrillic_counts_letters", "Привет", false, {6 * 0.55f * 20, 1.2f * 20}},
                      MeasureCase{"measured_widest_of_two_lines", "Hi\nthere", true, {50, 2 * 40}},
                      MeasureCase{"rich_tags_are_not_measured", "<color=#FF0000>Red</color>", true, {30, 40}},
                      MeasureCase{"empty_is_one_empty_line", "", true, {0, 40}}),
    [](const ::testing::TestParamInfo<MeasureCase>& info) { return info.param.name; });

// No measurer is installed, so the estimate applies: ten characters at size 36 are 10 * 19.8 = 198
// wide. The padding adds 30 + 30 across and 20 + 20 down, which makes the bubble 258 by 83.2.
TEST_F(UiFixture, ABubbleGroupWrapsItsFittedLabelWithItsPadding) {
    Canvas* canvas = MakeCanvas("Hud");
    RectTransform* bubble = MakeRect(canvas, "Bubble", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    auto* group = bubble->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({30, 30, 20, 20});
    // The label has no fitter of its own, so it is the group that must give it its preferred size
    // on both axes.
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    auto* fitter = bubble->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    fitter->SetVerticalFit(FitMode::PreferredSize);
    RectTransform* labelRect = MakeRect(bubble, "Label");
    auto* label = labelRect->GetGameObject()->AddComponent<Text>();
    label->SetFontSize(36);
    label->SetText("Bring wood");
    LayoutRebuilder::ForceRebuildLayoutImmediate(bubble);
    EXPECT_FLOAT_EQ(labelRect->GetRect().width, 10 * 0.55f * 36);
    EXPECT_FLOAT_EQ(bubble->GetRect().width, 10 * 0.55f * 36 + 60);
    EXPECT_FLOAT_EQ(bubble->GetRect().height, 1.2f * 36 + 40);
}

} // namespace
} // namespace Engine::UiTest
