/*
 * Pins down how a number of seconds becomes text and how a countdown becomes a fill amount. The
 * text and pattern tests call static functions with plain values. The progress tests build a
 * label, a time panel and a fill image under the fixture's canvas, make one SetTime call and read
 * the result back from the parts. Expected values sit in tables, so a new case is usually just a
 * new row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/presentation/widgets/TimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

struct TimeRow {
    std::string name;
    double seconds;
    // The largest number of parts to write, counted from the first one shown; zero or less means
    // no limit.
    int timeAmount;
    std::string text;
    TimeSuffixes suffixes = {};
};

std::ostream& operator<<(std::ostream& os, const TimeRow& row) { return os << row.name; }

class TimeText : public ::testing::TestWithParam<TimeRow> {};

TEST_P(TimeText, IsBuiltPartByPart) {
    const TimeRow& row = GetParam();
    std::string text;
    TimePanel::BuildTimeText(row.seconds, row.timeAmount, row.suffixes, text);
    EXPECT_EQ(text, row.text);
}

// 3725 s is 1 h, 2 min and 5 s; a limit of 2 drops the seconds but keeps the space after the
// minutes. 90061 s is one each of day, hour, minute and second. Zero parts are skipped except the
// seconds, so 3600 gives "01h 00s" and 0 gives "00s", while a negative time gives no text. In the
// suffix rows the second, third and fourth entries follow hours, minutes and seconds, and quotes
// or backslashes in them are plain characters.
INSTANTIATE_TEST_SUITE_P(
    TimePanel, TimeText,
    ::testing::Values(TimeRow{"all_parts", 3725, 0, "01h 02m 05s"}, TimeRow{"two_parts", 3725, 2, "01h 02m "},
                      TimeRow{"days_and_hours", 90061, 2, "01d 01h "}, TimeRow{"zero_minutes_skipped", 3600, 0, "01h 00s"},
                      TimeRow{"one_part", 59, 1, "59s"}, TimeRow{"negative_is_empty", -5, 0, ""},
                      TimeRow{"zero_is_zero_seconds", 0, 0, "00s"}, TimeRow{"fraction_truncates", 59.9, 0, "59s"},
                      TimeRow{"hundred_days_keep_every_digit", 100 * 86400.0 + 1, 0, "100d 01s"},
                      TimeRow{"negative_amount_means_all", 3725, -3, "01h 02m 05s"},
                      TimeRow{"localized_suffixes", 3725, 0, "01 h. 02 min 05 s", {"", " h.", " min", " s", ""}},
                      TimeRow{"quote_and_backslash_suffixes_shown_as_they_are", 65, 0, "01'm 05\\s",
                              {"", "", "'m", "\\s", ""}}),
    [](const ::testing::TestParamInfo<TimeRow>& info) { return info.param.name; });

// In a pattern a backslash makes the next character literal and single quotes enclose literal
// text; a doubled letter pads to two digits. A bare colon or an unclosed quote throws.
TEST(TimePanelFormat, WritesACustomPattern) {
    EXPECT_EQ(TimePanel::FormatSpan(3725, "hh\\:mm\\:ss"), "01:02:05");
    EXPECT_EQ(TimePanel::FormatSpan(90061, "d'd 'h'h'"), "1d 1h");
    EXPECT_THROW(TimePanel::FormatSpan(5, "hh:mm"), Engine::FormatException);
    EXPECT_THROW(TimePanel::FormatSpan(5, "'open"), Engine::FormatException);
}

class TimePanelTest : public PresentationFixture {
protected:
    // Puts the text and the panel on one object and connects them by hand. The label comes back
    // through the reference so that a test can read what the panel wrote.
    TimePanel* MakeTimePanel(Engine::Transform* parent, Engine::Text*& label) {
        Engine::RectTransform* rect = MakeRect(parent, "Time", {0, 0}, {300, 60});
        label = rect->GetGameObject()->AddComponent<Engine::Text>();
        auto* panel = rect->GetGameObject()->AddComponent<TimePanel>();
        panel->SetLabel(label);
        return panel;
    }
};

struct ProgressRow {
    std::string name;
    float timeLeft;
    float duration;
    bool inverted;
    int timeAmount;
    float fill;
    // Kept apart from fill because the image does not show a value below zero.
    float imageFill;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const ProgressRow& row) { return os << row.name; }

// The fixture base already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TimeProgress : public TimePanelTest, public ::testing::WithParamInterface<ProgressRow> {};

TEST_P(TimeProgress, FillsAndWritesTheTimeLeft) {
    const ProgressRow& row = GetParam();
    Engine::Text* label = nullptr;
    TimePanel* time = MakeTimePanel(_canvasRect, label);
    auto* fillImage = MakeRect(_canvasRect, "Fill", {0, 0}, {300, 20})->GetGameObject()->AddComponent<Engine::Image>();
    auto* panel = _canvasRect->GetGameObject()->AddComponent<TimeProgressPanel>();
    // The parts have to be set before SetTime, which writes to both of them.
    panel->SetParts(fillImage, time);

    panel->SetTime(row.timeLeft, row.duration, row.inverted, row.timeAmount);

    EXPECT_FLOAT_EQ(TimeProgressPanel::Fill(row.timeLeft, row.duration, row.inverted), row.fill);
    EXPECT_FLOAT_EQ(fillImage->FillAmount(), row.imageFill);
    EXPECT_EQ(label->GetText(), row.text);
}

// The fill is the share of time elapsed: 30 of 120 s left gives 1 - 30/120 = 0.75, or 0.25 when
// inverted. With 150 s left it is 1 - 150/120 = -0.25, which the image shows as 0. No time left
// and a zero duration both give 0, the latter without a division by zero.
INSTANTIATE_TEST_SUITE_P(
    TimeProgressPanel, TimeProgress,
    ::testing::Values(ProgressRow{"running_timer", 30, 120, false, 2, 0.75f, 0.75f, "30s"},
                      ProgressRow{"inverted_timer_empties", 30, 120, true, 0, 0.25f, 0.25f, "30s"},
                      ProgressRow{"ended_timer_is_empty_not_full", 0, 120, false, 0, 0.0f, 0.0f, "00s"},
                      ProgressRow{"overrun_is_shown_empty", 150, 120, false, 0, -0.25f, 0.0f, "02m 30s"},
                      ProgressRow{"no_duration", 30, 0, false, 0, 0.0f, 0.0f, "30s"}),
    [](const ::testing::TestParamInfo<ProgressRow>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
