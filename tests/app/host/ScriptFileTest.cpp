/*
 * Pins down the script format by giving JSON text to the parser and reading back the steps,
 * conditions and defaults, or the message of the exception it threw. Valid scripts are checked
 * field by field against the position of each step. A table of broken scripts checks that an error
 * starts with the file name, the JSON path and what was expected there. The remaining tests cover
 * when a picture is due, the key names and a file that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptFile.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/IUtcClock.h"

using namespace Tarnvale::App;

namespace {

TEST(ScriptFile, ReadsEveryStepKindInOrder) {
    // The checks below address these steps by their index from 0, so a step put in the middle
    // shifts both the kinds table and every later index.
    const ScriptFile s = ScriptFile::Parse(R"({"seed": 7, "utc": "2027-03-01T09:00:00Z", "steps": [
        {"wait": {"frames": 30}},
        {"wait": {"seconds": 1.5}},
        {"wait": {"until": {"level": "Level_1"}, "timeout": 20}},
        {"drag": {"direction": [0, 2], "seconds": 2}},
        {"drag": {"toward": "Level_1/World/PlayerSpawner/RoadOut", "within": 1.5, "timeout": 20}},
        {"tap": "HudCanvas/GameplayScreen/Counters/ShortList/Expand"},
        {"key": "Enter"},
        {"hold": ["w", "D"], "seconds": 1},
        {"give": {"Wood": 12}},
        {"step": 4},
        {"load": "Mines"},
        {"load": 1},
        {"load": {"scene": "Mines", "expedition": 1}},
        {"screenshot": "file.png"},
        {"expect": {"all": [{"consumable": "Wood", "atLeast": 12}, {"not": {"log": "error"}},
                            {"saved": {"id": "Level_1/World/PlayerSpawner", "component": "PlayerSpawnerPersistentComponent", "equals": 2}}]}}
    ]})", "walk.json");
    EXPECT_EQ(s.FileName, "walk.json");
    EXPECT_EQ(s.Seed, 7u);
    ASSERT_TRUE(s.Utc);
    // Midnight of that day is 1803859200 in Unix seconds, and nine hours add 32400.
    EXPECT_DOUBLE_EQ(Engine::IUtcClock::ToUnixSeconds(*s.Utc), 1803891600.0);
    // The loop below indexes the 15 entries of kinds by step, so a different count has to stop the
    // test here.
    ASSERT_EQ(s.Steps.size(), 15u);
    using K = ScriptStep::Kind;
    // One JSON key can give several kinds: wait splits into three and drag into two by what they
    // hold, while the three forms of load share one kind and differ in their fields.
    const K kinds[] = {K::WaitFrames, K::WaitSeconds, K::WaitUntil, K::Drag, K::DragToward, K::Tap, K::Key,
                       K::Hold, K::Give, K::Step, K::Load, K::Load, K::Load, K::Screenshot, K::Expect};
    for (size_t i = 0; i < s.Steps.size(); ++i) {
        EXPECT_EQ(s.Steps[i].Type, kinds[i]) << i;
        EXPECT_EQ(s.Steps[i].Path, "/steps/" + std::to_string(i));
    }
    EXPECT_EQ(s.Steps[0].Frames, 30);
    EXPECT_DOUBLE_EQ(s.Steps[1].Seconds, 1.5);
    EXPECT_DOUBLE_EQ(s.Steps[2].Timeout, 20.0);
    // A condition keeps a JSON path of its own, deeper than its step's, so a failure can point at
    // the condition itself.
    EXPECT_EQ(s.Steps[2].Condition.Path, "/steps/2/wait/until");
    // [0, 2] has length 2, so it is stored as (0, 1); how far the stick moves is kept apart in
    // Length.
    EXPECT_EQ(s.Steps[3].Direction, glm::vec2(0.0f, 1.0f)) << "the direction is made a unit one";
    EXPECT_FLOAT_EQ(s.Steps[3].Length, ScriptFile::DefaultDragLength);
    EXPECT_EQ(s.Steps[4].Target, "Level_1/World/PlayerSpawner/RoadOut");
    EXPECT_FLOAT_EQ(s.Steps[4].Within, 1.5f);
    EXPECT_EQ(s.Steps[6].Keys, std::vector<std::string>{"Return"}) << "the keyboard's name of Enter";
    EXPECT_EQ(s.Steps[7].Keys, (std::vector<std::string>{"W", "D"}));
    EXPECT_DOUBLE_EQ(s.Steps[7].Seconds, 1.0);
    EXPECT_EQ(s.Steps[8].Gives, (std::vector<std::pair<std::string, int>>{{"Wood", 12}}));
    EXPECT_EQ(s.Steps[9].StepIndex, 4);
    EXPECT_EQ(s.Steps[10].Target, "Mines");
    // -1 marks what the script did not give: a load by name leaves both numbers at -1, and one
    // with an expedition leaves only LoadIndex there.
    EXPECT_EQ(s.Steps[10].LoadIndex, -1);
    EXPECT_EQ(s.Steps[10].LoadExpedition, -1);
    EXPECT_EQ(s.Steps[11].LoadIndex, 1);
    EXPECT_EQ(s.Steps[12].Target, "Mines");
    EXPECT_EQ(s.Steps[12].LoadIndex, -1);
    EXPECT_EQ(s.Steps[12].LoadExpedition, 1);
    const ScriptCondition& all = s.Steps[14].Condition;
    ASSERT_EQ(all.Children.size(), 3u);
    EXPECT_EQ(all.Children[0].AtLeast, 12.0);
    EXPECT_EQ(all.Children[1].Type, ScriptCondition::Kind::Not);
    EXPECT_EQ(all.Children[2].Component, "PlayerSpawnerPersistentComponent");
    // The compared value is kept as JSON, so a script can expect more than numbers.
    EXPECT_EQ(all.Children[2].Equals, nlohmann::json(2));
}

TEST(ScriptFile, AnUntilWithoutTimeOutGetsTheDefault) {
    const ScriptFile s = ScriptFile::Parse(R"({"steps": [{"wait": {"until": {"widget": "Expand", "visible": true}}},
        {"drag": {"toward": "Marker", "within": 2}}]})", "a.json");
    // Both steps wait for something that may never come about, so each gets a limit even when the
    // script names none.
    EXPECT_DOUBLE_EQ(s.Steps[0].Timeout, ScriptFile::DefaultTimeout);
    EXPECT_DOUBLE_EQ(s.Steps[1].Timeout, ScriptFile::DefaultTimeout);
    // A missing seed stays unset instead of becoming 0, which keeps it apart from a seed the
    // script gives.
    EXPECT_FALSE(s.Seed) << "the host chooses the seed of a script without one";
}

TEST(ScriptFile, APictureIsDueOnlyWhereNoFrameTakingStepStandsBeforeTheScreenshot) {
    const ScriptFile s = ScriptFile::Parse(R"({"steps": [{"wait": {"frames": 3}}, {"wait": {"seconds": 1}},
        {"expect": {"level": "L"}}, {"give": {"Wood": 1}}, {"wait": {"frames": 0}}, {"screenshot": "a.png"},
        {"drag": {"direction": [0, 1], "seconds": 1}}, {"screenshot": "b.png"}, {"wait": {"frames": 2}}]})", "p.json");
    // Entry i looks at the steps after i up to the next screenshot. After step 1 come expect, give
    // and a wait of 0 frames, none of which takes a frame, so a picture is due; after step 0 the
    // one second wait stands in between, so it is not. After step 7 no screenshot follows at all.
    const bool due[] = {false, true, true, true, true, false, true, false, false};
    for (std::size_t i = 0; i < s.Steps.size(); ++i)
        EXPECT_EQ(s.PictureDue(i), due[i]) << "after step " << i;
}

struct BadScript {
    // Becomes the end of the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* text;
    const char* message; // the whole message: file, JSON path, what was expected
};

class ScriptFileErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptFileErrors, NameTheFileThePathAndWhatWasExpected) {
    try {
        // A script that parses reaches FAIL, and an exception of another type is not caught below;
        // either way the row fails.
        ScriptFile::Parse(GetParam().text, "s.json");
        FAIL() << "accepted";
    } catch (const Engine::FormatException& e) {
        const std::string what = e.what();
        // Only the start is compared, as long as the row's text, so a row may stop early: "invalid
        // JSON" leaves open whatever detail follows it.
        EXPECT_EQ(what.substr(0, std::string(GetParam().message).size()), GetParam().message) << what;
    }
}

// A missing key is reported at the object that lacks it, as "widget" at /steps/0/tap, and a bad
// value at its own path, as /steps/0/tap/ifShown. List items count from 0, so "Shift", second in
// its hold, is at /hold/1. The lower bounds differ: a wait may be of 0 frames, while give and a
// numbered step start at 1. The refused seed, 4294967296, is 2 to the 32nd, the first value that
// no longer fits. A chase with range 2 and within 3 is refused because the range must be the
// larger.
INSTANTIATE_TEST_SUITE_P(ScriptFile, ScriptFileErrors, testing::Values(
    BadScript{"not_json", R"({"steps": [)", "s.json: /: invalid JSON"},
    BadScript{"no_steps", R"({"seed": 1})", "s.json: /: expected \"steps\""},
    BadScript{"unknown_top_key", R"({"steps": [], "speed": 2})", "s.json: /speed: unknown key"},
    BadScript{"unknown_step", R"({"steps": [{"wait": {"frames": 1}}, {"jump": 2}]})", "s.json: /steps/1/jump: unknown step"},
    BadScript{"two_kinds_in_a_step", R"({"steps": [{"tap": "A", "key": "W"}]})", "s.json: /steps/0: expected an object with one key"},
    BadScript{"tap_without_a_widget", R"({"steps": [{"tap": {"ifShown": true}}]})", "s.json: /steps/0/tap: expected \"widget\""},
    BadScript{"tap_if_shown_not_a_flag", R"({"steps": [{"tap": {"widget": "A", "ifShown": 1}}]})",
              "s.json: /steps/0/tap/ifShown: expected"},
    BadScript{"text_without_a_field", R"({"steps": [{"text": {"value": "welcome"}}]})", "s.json: /steps/0/text: expected \"field\""},
    BadScript{"text_value_not_a_text", R"({"steps": [{"text": {"field": "A", "value": 3}}]})",
              "s.json: /steps/0/text/value: expected a text"},
    BadScript{"seconds_as_text", R"({"steps": [{"drag": {"direction": [0, 1], "seconds": "2"}}]})",
              "s.json: /steps/0/drag/seconds: expected a number"},
    BadScript{"unknown_key_name", R"({"steps": [{"hold": ["W", "Shift"], "seconds": 1}]})",
              "s.json: /steps/0/hold/1: unknown key \"Shift\""},
    BadScript{"negative_frames", R"({"steps": [{"wait": {"frames": -3}}]})",
              "s.json: /steps/0/wait/frames: expected a whole number from 0"},
    BadScript{"zero_direction", R"({"steps": [{"drag": {"direction": [0, 0], "seconds": 1}}]})",
              "s.json: /steps/0/drag/direction: expected a direction that is not [0, 0]"},
    BadScript{"zero_timeout", R"({"steps": [{"wait": {"until": {"level": "L"}, "timeout": 0}}]})",
              "s.json: /steps/0/wait/timeout: expected a number from"},
    BadScript{"unknown_condition", R"({"steps": [{"expect": {"all": [{"level": "L"}, {"weather": "rain"}]}}]})",
              "s.json: /steps/0/expect/all/1/weather: unknown condition"},
    BadScript{"consumable_without_test", R"({"steps": [{"expect": {"consumable": "Wood"}}]})",
              "s.json: /steps/0/expect: expected \"atLeast\", \"atMost\" or \"equals\""},
    BadScript{"saved_without_equals", R"({"steps": [{"expect": {"saved": {"id": "A", "component": "B"}}}]})",
              "s.json: /steps/0/expect/saved: expected \"equals\""},
    BadScript{"hold_without_seconds", R"({"steps": [{"hold": ["W"]}]})", "s.json: /steps/0: expected \"seconds\""},
    BadScript{"expedition_load_without_index", R"({"steps": [{"load": {"scene": "Mines"}}]})",
              "s.json: /steps/0/load: expected \"expedition\""},
    BadScript{"bad_utc", R"({"utc": "tomorrow", "steps": []})", "s.json: /utc: expected a UTC time"},
    BadScript{"seed_past_32_bits", R"({"seed": 4294967296, "steps": []})", "s.json: /seed: expected a whole number"},
    BadScript{"screenshot_elsewhere", R"({"steps": [{"screenshot": "../x.png"}]})",
              "s.json: /steps/0/screenshot: expected a file name ending in .png"},
    BadScript{"negative_give", R"({"steps": [{"give": {"Wood": -5}}]})", "s.json: /steps/0/give/Wood: expected a whole number from 1"},
    BadScript{"step_zero", R"({"steps": [{"step": 0}]})", "s.json: /steps/0/step: expected a whole number from 1"},
    BadScript{"step_of_no_name", R"({"steps": [{"step": ""}]})", "s.json: /steps/0/step: expected a text"},
    BadScript{"give_of_nothing", R"({"steps": [{"give": {"Wood": 0}}]})", "s.json: /steps/0/give/Wood: expected a whole number from 1"},
    BadScript{"set_of_two_options", R"({"steps": [{"set": {"ConsumableName": "Stone", "ConsumableAmount": 5}}]})",
              "s.json: /steps/0/set: expected {\"OPTION\": VALUE}"},
    BadScript{"set_of_a_fraction", R"({"steps": [{"set": {"ConsumableAmount": 1.5}}]})",
              "s.json: /steps/0/set/ConsumableAmount: expected a text, a whole number, true or false"},
    BadScript{"cheat_of_a_number", R"({"steps": [{"cheat": 3}]})", "s.json: /steps/0/cheat: expected a text"},
    BadScript{"chase_without_probe", R"({"steps": [{"chase": {"within": 1, "until": {"level": "L"}}}]})",
              "s.json: /steps/0/chase: expected \"probe\""},
    BadScript{"chase_without_end", R"({"steps": [{"chase": {"probe": "P", "within": 1}}]})",
              "s.json: /steps/0/chase: expected \"until\""},
    BadScript{"chase_range_inside_within", R"({"steps": [{"chase": {"probe": "P", "within": 3, "range": 2, "until": {"level": "L"}}}]})",
              "s.json: /steps/0/chase/range: expected a range beyond \"within\""}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(ScriptFile, ReadsTheDebugOptionSteps) {
    const ScriptFile s = ScriptFile::Parse(R"({"steps": [{"set": {"ConsumableName": "Stone"}}, {"set": {"TutorialInfoEnable": true}},
        {"cheat": "Consumable_Add"}]})", "cheats.json");
    ASSERT_EQ(s.Steps.size(), 3u);
    EXPECT_EQ(s.Steps[0].Type, ScriptStep::Kind::Set);
    EXPECT_EQ(s.Steps[0].Target, "ConsumableName");
    // The value keeps its JSON type: a text here, a real bool in the next step, not the word
    // "true".
    EXPECT_EQ(s.Steps[0].SetValue, "Stone");
    EXPECT_EQ(s.Steps[1].SetValue, true);
    EXPECT_EQ(s.Steps[2].Type, ScriptStep::Kind::Cheat);
    EXPECT_EQ(s.Steps[2].Target, "Consumable_Add");
}

TEST(ScriptFile, KeyNamesComeFromOneTable) {
    // Each pair is the script's name and the keyboard's. A single letter is taken in either case
    // and stored as a capital; several longer names, such as Enter and LeftShift, are translated.
    const std::pair<const char*, const char*> known[] = {{"A", "A"}, {"z", "Z"}, {"7", "7"}, {"Up", "Up"},
                                                         {"Space", "Space"}, {"Enter", "Return"}, {"Escape", "Escape"},
                                                         {"Tab", "Tab"}, {"F1", "F1"}, {"F12", "F12"},
                                                         {"LeftShift", "Left Shift"}};
    for (const auto& [script, keyboard] : known)
        EXPECT_EQ(ScriptFile::KeyboardName(script), std::optional<std::string>(keyboard)) << script;
    // Longer names must match exactly, so "up" is refused where "Up" is known. Function keys end
    // at F12 and take no leading zero, and a bare "Shift" does not say which side is meant.
    for (const char* unknown : {"", "F0", "F13", "F01", "Shift", "WW", "up"})
        EXPECT_FALSE(ScriptFile::KeyboardName(unknown)) << unknown;
}

TEST(ScriptFile, AFileThatCannotBeReadIsNamed) {
    // The inner catch compares the text and the outer macro checks the type, so a Load that throws
    // nothing fails here too.
    EXPECT_THROW(
        {
            try {
                ScriptFile::Load("/nonexistent/walk.json");
            } catch (const Engine::FormatException& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/walk.json: cannot be read");
                // Thrown again for EXPECT_THROW to see; swallowed here, the exception would count
                // as not thrown.
                throw;
            }
        },
        Engine::FormatException);
}

} // namespace
