/*
 * Presses the tutorial buttons of CheatOptions and checks what TutorialCheat makes the running
 * tutorial do. A press raises a request, the cheat's handler passes it to the runner, and the
 * steps write their skip and undo hooks into the journal. The cheat is not handed the options, so
 * each test makes the current ones before it makes the cheat.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "game/cheats/CheatOptions.h"
#include "game/cheats/TutorialCheat.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace Tarnvale::Project::Cheats {
namespace {

using Gameplay::Tutorial::Testing::Sub;

struct ButtonCase {
    const char* name;
    int runningSlot;
    // A pointer to the button's method, so one test body can press a different button for each
    // row.
    void (CheatOptions::*press)();
    int tutorial;
    std::vector<std::string> hooks;
    int slotAfter;
};

class TutorialButtons : public Gameplay::Tutorial::Testing::ProgressionFixture,
                        public ::testing::WithParamInterface<ButtonCase> {
protected:
    std::unique_ptr<TutorialCheat> MakeCheat() {
        auto cheat = std::make_unique<TutorialCheat>(
            world, std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), nullptr, nullptr,
            TutorialCheatArgs{});
        cheat->Initialize();
        return cheat;
    }
    // Keeps only the skip and undo lines, in the order they happened.
    std::vector<std::string> Hooks() const {
        std::vector<std::string> hooks;
        for (const auto& line : journal)
            if (line.ends_with(".skip") || line.ends_with(".undo"))
                hooks.push_back(line);
        return hooks;
    }
};

TEST_P(TutorialButtons, TheButtonHandsTheRunnerItsRequest) {
    const ButtonCase& c = GetParam();
    auto options = CheatOptions::CreateCurrent();
    options->SetTutorial(c.tutorial);
    // Every step waits, so the chain stays on the saved slot until a button moves it.
    Chain({{"S0", true, {Sub::Wait}}, {"S1", true, {Sub::Wait}}, {"S2", true, {Sub::Wait}}, {"S3", true, {Sub::Wait}}});
    Save(c.runningSlot);
    Start(5);
    ASSERT_EQ(flow->CurrentTutorialStepIndex(), c.runningSlot);
    auto cheat = MakeCheat();
    ASSERT_EQ(cheat->FoundRunner(), flow);
    // Drops what the start itself wrote, leaving only the hooks caused by the press.
    journal.clear();
    ((*options).*c.press)();
    loop.Step(5);
    EXPECT_EQ(Hooks(), c.hooks);
    EXPECT_EQ(flow->CurrentTutorialStepIndex(), c.slotAfter);
    cheat->Dispose();
    EXPECT_EQ(options->TutorialNextRequest.Count(), 0u) << "Dispose takes its handlers back";
}

// Tutorial_Change handles the option's index too and ends one slot past it: with 2 it skips S0 to
// S2 and stops at 3, with 1 it undoes S3 to S1 and stops at 2.
INSTANTIATE_TEST_SUITE_P(
    TutorialCheat, TutorialButtons,
    ::testing::Values(ButtonCase{"next_skips_the_running_step", 1, &CheatOptions::TutorialNext_Change, 1, {"S1.skip"}, 2},
                      ButtonCase{"prev_undoes_the_step_two_before", 3, &CheatOptions::TutorialPrev_Change, 1, {"S1.undo"}, 2},
                      ButtonCase{"change_walks_forward_to_the_option_s_index", 0, &CheatOptions::Tutorial_Change, 2,
                                 {"S0.skip", "S1.skip", "S2.skip"}, 3},
                      ButtonCase{"change_walks_back_down_to_it", 3, &CheatOptions::Tutorial_Change, 1, {"S3.undo", "S2.undo", "S1.undo"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs without a table row, so GetParam must not be called here.
TEST_F(TutorialButtons, TheTimeScaleTogglesSlowMotionAndTheInfoSwitchFollowsTheOption) {
    auto options = CheatOptions::CreateCurrent();
    auto cheat = MakeCheat();
    options->TimeScale_Change();
    options->TimeScale_Change();
    // The third press: slow, normal, slow again, so a button that only ever slowed down would be
    // caught by the fourth.
    options->TimeScale_Change();
    EXPECT_FLOAT_EQ(loop.Loop().TimeScale(), TutorialCheat::SlowTimeScale);
    options->TimeScale_Change();
    EXPECT_FLOAT_EQ(loop.Loop().TimeScale(), 1.0f);
    EXPECT_FALSE(cheat->IsTutorialInfoEnabled());
    options->SetTutorialInfoEnable(true);
    EXPECT_TRUE(cheat->IsTutorialInfoEnabled());
    cheat->Dispose();
}

} // namespace
} // namespace Tarnvale::Project::Cheats
