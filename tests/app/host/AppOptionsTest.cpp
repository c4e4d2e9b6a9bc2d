/*
 * Checks how command-line arguments become AppOptions and how a window's size is fitted to a
 * desktop. Parse is fed argument lists directly: good ones are compared field by field, and bad
 * ones must throw std::invalid_argument with a message naming the option and what it expected.
 * Window::FitSize is tested alongside because the default size may shrink to fit the desktop,
 * while SizeChosen records that the user asked for a size.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/AppOptions.h"
#include "app/Window.h"

using Tarnvale::App::AppOptions;

namespace {

TEST(AppOptions, ReadsEveryOption) {
    const AppOptions o = AppOptions::Parse({"--headless", "--frames", "180", "--screenshot", "shot.png", "--data-dir",
                                            "/tmp/d", "--content", "/c", "--width", "800", "--height", "600",
                                            "--script", "walk.json", "--seed", "4294967295"});
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 180);
    EXPECT_EQ(o.Screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(o.DataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.Content, std::filesystem::path("/c"));
    EXPECT_EQ(o.Width, 800);
    EXPECT_EQ(o.Height, 600);
    EXPECT_TRUE(o.SizeChosen);
    EXPECT_EQ(o.Script, std::filesystem::path("walk.json"));
    // The largest 32-bit value is still accepted; one more, 4294967296, is among the refused cases
    // below.
    EXPECT_EQ(o.Seed, 4294967295u);
}

TEST(AppOptions, ReadsDeveloperGivesInOrder) {
    const AppOptions o = AppOptions::Parse({"--give", "Wood=12@300", "--give", "Coins=5@0"});
    // Asserted, since the indexing below would read past the end of a shorter list.
    ASSERT_EQ(o.Gives.size(), 2u);
    EXPECT_EQ(o.Gives[0].Consumable, "Wood");
    EXPECT_EQ(o.Gives[0].Amount, 12);
    EXPECT_EQ(o.Gives[0].Frame, 300);
    EXPECT_EQ(o.Gives[1].Consumable, "Coins");
    // Frame 0 is a valid frame to give on, while an amount of 0 is refused.
    EXPECT_EQ(o.Gives[1].Frame, 0);
}

TEST(AppOptions, DefaultsToAWindowThatRunsUntilClosed) {
    const AppOptions o = AppOptions::Parse({});
    EXPECT_FALSE(o.Headless);
    // No value means no bound, which differs from a count of 0.
    EXPECT_FALSE(o.Frames.has_value());
    EXPECT_FALSE(o.Screenshot.has_value());
    // A phone's portrait shape, 9:16, that a window may shrink to fit the desktop.
    EXPECT_EQ(o.Width, 540);
    // 540 / 9 = 60 and 960 / 16 = 60, so the default is exactly 9:16.
    EXPECT_EQ(o.Height, 960);
    EXPECT_FALSE(o.SizeChosen);
}

struct FitCase {
    std::string name;
    glm::ivec2 size, usable, fitted;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

// The expected sizes fit 90% of the usable area. On 1366x700 the height limit is 630, and 630 * 9
// / 16 = 354.4 gives a width of 354. On 400x2000 the width limit is 360, giving 360 * 16 / 9 =
// 640. On 1920x1080 the limit is 972, so 960 stays as it is. A usable area of (0, 0) means the
// desktop is unknown and the size is kept.
TEST_P(WindowFit, KeepsTheShapeWithinTheDesktop) {
    EXPECT_EQ(Tarnvale::App::Window::FitSize(GetParam().size, GetParam().usable), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(AppOptions, WindowFit,
    ::testing::Values(FitCase{"fits_as_asked", {540, 960}, {1920, 1080}, {540, 960}},
                      FitCase{"low_desktop_shrinks_keeping_9_16", {540, 960}, {1366, 700}, {354, 630}},
                      FitCase{"narrow_desktop_shrinks_by_width", {540, 960}, {400, 2000}, {360, 640}},
                      FitCase{"unknown_desktop_keeps_the_size", {540, 960}, {0, 0}, {540, 960}}),
    [](const auto& info) { return info.param.name; });

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    // A part of the message, not all of it, so the wording around it may change freely.
    const char* message;
};

class AppOptionsErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(AppOptionsErrors, NameTheOptionAndWhatWasExpected) {
    try {
        AppOptions::Parse(GetParam().args);
        // Reached only when Parse accepts the bad arguments. An exception of another type is not
        // caught here, and GoogleTest reports it as a failure.
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The cases cover an unknown name, an absent value, text that is not wholly a number ("800px" is
// refused, not read as 800) and numbers out of range. "-1" after --frames is taken as its value,
// not as another option. A give is checked in stages: first its CONSUMABLE=AMOUNT@FRAME shape,
// then the amount and the frame, each with its own message.
INSTANTIATE_TEST_SUITE_P(Options, AppOptionsErrors,
    ::testing::Values(BadCase{"unknown_option", {"--fullscreen"}, "unknown option \"--fullscreen\""},
                      BadCase{"missing_value", {"--frames"}, "--frames: expected a value"},
                      BadCase{"not_a_number", {"--frames", "ten"}, "--frames: expected a whole number"},
                      BadCase{"negative_frames", {"--frames", "-1"}, "--frames: expected a whole number"},
                      BadCase{"trailing_text", {"--width", "800px"}, "--width: expected a whole number"},
                      BadCase{"tiny_window", {"--height", "10"}, "--height: expected a whole number from 64"},
                      BadCase{"give_without_frame", {"--give", "Wood=12"}, "--give: expected CONSUMABLE=AMOUNT@FRAME"},
                      BadCase{"give_without_name", {"--give", "=12@5"}, "--give: expected CONSUMABLE=AMOUNT@FRAME"},
                      BadCase{"give_of_nothing", {"--give", "Wood=0@5"}, "--give amount: expected a whole number from 1"},
                      BadCase{"give_at_no_frame", {"--give", "Wood=3@soon"}, "--give frame: expected a whole number"},
                      BadCase{"negative_seed", {"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295"},
                      BadCase{"seed_past_32_bits", {"--seed", "4294967296"}, "--seed: expected a whole number"},
                      BadCase{"seed_not_a_number", {"--seed", "one"}, "--seed: expected a whole number"},
                      BadCase{"script_without_file", {"--script"}, "--script: expected a value"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
