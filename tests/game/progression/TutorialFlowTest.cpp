/*
 * Runs chains of fake steps through the runner and checks what they leave behind: the journal
 * lines, the saved (Step, Progress), the calls the screen received, and the start and end events.
 * A test lays out the chain first, sets the saved position, start step or delay next, and then
 * calls Init to settle the position or Start to run as well. Later cases interrupt a run by a
 * level stop, a debug request or another cancellation, and the saved pair shows how much of it was
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"
#include "game/progression/TutorialCheatData.h"
#include "tests/game/progression/ProgressionFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using Journal = std::vector<std::string>;

// ---- Where a run starts --------------------------------------------------------------------

struct StartCase {
    // Becomes the suffix of the test's name, so it must be unique in its table and hold just
    // letters, digits and underscores.
    const char* name;
    std::vector<SlotRow> chain;
    // Counts completed slots that have an id, not slot positions: over kABC, 2 means that A and C
    // are done.
    int savedStep;
    int startStep;
    // Slot position at which the run would begin, or the chain's length when nothing is left, such
    // as 3 for kABC.
    int expectedIndex;
    int expectedStep;
};

class StartPositionTest : public ProgressionFixture, public ::testing::WithParamInterface<StartCase> {};

// B has no id, so the slot index and the saved Step drift apart: a saved 1 begins at index 1, on
// B, while a saved 2 goes to index 3.
const std::vector<SlotRow> kABC = {{"A", true}, {"B", false}, {"C", true}};
const std::vector<SlotRow> kSevenWithIds = {{"S0"}, {"S1"}, {"S2"}, {"S3"}, {"S4"}, {"S5"}, {"S6"}};

TEST_P(StartPositionTest, TheSavedStepCountsStepsWithAnIdAndTheStartStepRewritesIt) {
    const auto& c = GetParam();
    Chain(c.chain);
    Save(c.savedStep);
    flow->SetStartStep(c.startStep);
    Init();
    EXPECT_EQ(flow->CalcCompletedStepsCount(), c.expectedIndex);
    EXPECT_EQ(Saved().first, c.expectedStep);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, StartPositionTest,
    ::testing::Values(StartCase{"step_0_starts_at_A", kABC, 0, 0, 0, 0},
                      StartCase{"step_1_starts_at_B_without_an_id", kABC, 1, 0, 1, 1},
                      StartCase{"step_2_is_past_the_chain", kABC, 2, 0, 3, 2},
                      StartCase{"step_past_the_id_steps", kABC, 9, 0, 3, 9},
                      StartCase{"start_step_3_over_saved_7_writes_3", kSevenWithIds, 7, 3, 3, 3},
                      StartCase{"start_step_0_keeps_the_save", kSevenWithIds, 4, 0, 4, 4},
                      StartCase{"empty_chain", {}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What a run writes ---------------------------------------------------------------------

struct RunCase {
    const char* name;
    std::vector<SlotRow> chain;
    int savedStep;
    // "A.complete@1" holds the Progress at the moment of the hook, before the end of the step sets
    // it back to zero.
    Journal expectedJournal;
    std::pair<int, int> expectedSaved;
    // RunCompleteAsync comes once for each completed sub-step, so a chain that runs none goes
    // straight from Run to Hide.
    Journal expectedScreen;
};

class RunTest : public ProgressionFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, EachStepWithAnIdEndsWithStepPlusOneAndProgressZero) {
    const auto& c = GetParam();
    Chain(c.chain);
    Save(c.savedStep);
    Start(10);
    EXPECT_EQ(journal, c.expectedJournal);
    EXPECT_EQ(Saved(), c.expectedSaved);
    EXPECT_EQ(presenter->calls, c.expectedScreen);
    EXPECT_TRUE(flow->IsChainEnded());
}

// From a saved 1 the chain resumes at B, passes it without running its sub-step or touching the
// save, then runs C and raises Step from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Runner, RunTest,
    ::testing::Values(
        RunCase{"one_step", {{"A"}}, 0, {"A.sub0#1", "A.complete@1"}, {1, 0}, {"Init", "Run", "RunCompleteAsync", "Hide"}},
        RunCase{"a_step_without_an_id_writes_nothing", {{"B", false}}, 0, {}, {0, 0}, {"Init", "Run", "Hide"}},
        RunCase{"A_B_C_from_step_1_runs_C_only",
                kABC,
                1,
                {"C.sub0#1", "C.complete@1"},
                {2, 0},
                {"Init", "Run", "RunCompleteAsync", "Hide"}},
        RunCase{"past_the_id_steps_only_opens_and_hides", kABC, 2, {}, {2, 0}, {"Init", "Run", "Hide"}},
        RunCase{"empty_chain_only_opens_and_hides", {}, 0, {}, {0, 0}, {"Init", "Run", "Hide"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionFixture, TheEventsCarryTheEnglishTextTheSavedStepAndTheTrigger) {
    Chain({{"A"}, {"B"}});
    Engine::ReadContext ctx("B.json");
    TutorialInfo::Fields().Read(StepNamed("B")->info, nlohmann::json{{"Trigger", 2}, {"LiveopsPackId", "firsttimebonus"}}, ctx);
    Start(10);
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(starts[0], (Utils::Tutorial::TutorialStepInfo{"A", 0, Utils::Tutorial::TutorialTrigger::None, ""}));
    // The end event of B still carries step 1: it is sent from the sub-step hook, before
    // completion raises the saved Step to 2.
    EXPECT_EQ(ends[1],
              (Utils::Tutorial::TutorialStepInfo{"B", 1, Utils::Tutorial::TutorialTrigger::LiveopsPack, "firsttimebonus"}));
}

TEST_F(ProgressionFixture, AStepWithoutATaskRecordSendsNoEvents) {
    Chain({{"A"}});
    // GetTutorialInfo now returns null, and both event paths have to accept that. Progress does
    // not depend on the record, so Step still becomes 1.
    StepNamed("A")->noInfo = true;
    Start(10);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(Saved(), (std::pair{1, 0}));
}

TEST_F(ProgressionFixture, TheRunWaitsForTheStartCutsceneThenTheDelay) {
    Chain({{"A"}});
    cutscenes->has = true;
    cutscenes->finished = false;
    flow->SetStartDelay(1.0f);
    // Thirty frames outlast the one-second delay, so a delay counted from the start of the level
    // would already have opened the screen here.
    Start(30);
    EXPECT_EQ(presenter->Count("Run"), 0);
    cutscenes->finished = true;
    loop.Step(5);
    EXPECT_EQ(presenter->Count("Run"), 0) << "the delay counts from the cutscene's end";
    loop.Step(10);
    EXPECT_EQ(presenter->Count("Run"), 1);
}

// ---- Sub-steps -----------------------------------------------------------------------------

struct SubCase {
    const char* name;
    std::vector<Sub> subs;
    int savedProgress;
    Journal expectedJournal;
    int banners;
};

class SubStepTest : public ProgressionFixture, public ::testing::WithParamInterface<SubCase> {};

TEST_P(SubStepTest, OnlyTheSubStepsNotYetCountedRun) {
    const auto& c = GetParam();
    Chain({{"A", true, c.subs}});
    Save(0, c.savedProgress);
    Start(10);
    EXPECT_EQ(journal, c.expectedJournal);
    EXPECT_EQ(presenter->Count("RunCompleteAsync"), c.banners);
    EXPECT_EQ(ends.size(), static_cast<size_t>(c.banners));
    EXPECT_EQ(Saved(), (std::pair{1, 0})) << "the step completes either way";
}

// With Progress 2 the sub-steps at index 0 and 1 are left out, so sub2 comes first and its hook
// sees 3. A cancellation thrown by the sub-step itself is counted like a normal end.
INSTANTIATE_TEST_SUITE_P(
    Base, SubStepTest,
    ::testing::Values(
        SubCase{"progress_2_of_3_runs_the_third", {Sub::Done, Sub::Done, Sub::Done}, 2, {"A.sub2#1", "A.complete@3"}, 1},
        SubCase{"progress_at_the_count_runs_nothing", {Sub::Done, Sub::Done, Sub::Done}, 3, {}, 0},
        SubCase{"progress_past_the_count_runs_nothing", {Sub::Done}, 5, {}, 0},
        SubCase{"no_sub_steps", {}, 0, {}, 0},
        SubCase{"an_own_cancellation_counts_and_the_next_runs",
                {Sub::OwnCancel, Sub::Done},
                0,
                {"A.sub0#1", "A.complete@1", "A.sub1#1", "A.complete@2"},
                2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionFixture, ALevelStopCountsTheRunningSubStepOnceAndTheRunnerWritesNothingMore) {
    // The first sub-step waits, so the stop finds it in progress; the second would leave a line in
    // the journal if it were started.
    Chain({{"A", true, {Sub::Wait, Sub::Done}}, {"B"}});
    Start(5);
    ASSERT_EQ(journal, (Journal{"A.sub0#1"}));
    world->Dispose();
    loop.Step(5);
    // The clear comes with the stop; the cancelled sub-step is counted as the run unwinds.
    EXPECT_EQ(journal, (Journal{"A.sub0#1", "A.clear", "A.complete@1"}));
    EXPECT_EQ(presenter->Count("RunCompleteAsync"), 1);
    EXPECT_EQ(ends.size(), 1u);
    // Progress moves to 1 for the cancelled sub-step but Step stays 0, so a later load would
    // resume this step at its second sub-step.
    EXPECT_EQ(Saved(), (std::pair{0, 1}));
    EXPECT_EQ(presenter->Count("Hide"), 1) << "the rest of the chain ends at once";
}

// A failure that is no cancellation is not counted: the hook does not run, B does not start, and
// Hide is not called, unlike after a level stop.
TEST_F(ProgressionFixture, AnotherFailureOfASubStepLeavesTheScreenUpAndWritesNothing) {
    Chain({{"A", true, {Sub::Fail}}, {"B"}});
    Start(10);
    EXPECT_EQ(journal, (Journal{"A.sub0#1"}));
    EXPECT_EQ(Saved(), (std::pair{0, 0}));
    EXPECT_EQ(presenter->Count("Hide"), 0);
}

// ---- Debug requests ------------------------------------------------------------------------

struct CheatCase {
    const char* name;
    // Also used as the saved Step, which works because all four slots have an id.
    int runningSlot;
    bool back;
    bool override;
    // Slot asked for when override is set; the rows go past both ends with -5 and 99, which act as
    // 0 and 3.
    int overrideIndex;
    Journal expectedHooks;
    int expectedSlot; // -1: the chain ended
    // Equals the index of the slot skipped or undone last, since that slot is not counted as
    // completed: skipping S1 goes on at slot 2 with Step 1.
    int expectedStep;
};

class CheatTest : public ProgressionFixture, public ::testing::WithParamInterface<CheatCase> {};

TEST_P(CheatTest, ARequestCancelsTheRunningStepAndMovesTheChain) {
    const auto& c = GetParam();
    Chain({{"S0", true, {Sub::Wait}}, {"S1", true, {Sub::Wait}}, {"S2", true, {Sub::Wait}}, {"S3", true, {Sub::Wait}}});
    Save(c.runningSlot);
    Start(5);
    ASSERT_EQ(flow->CurrentTutorialStepIndex(), c.runningSlot);
    journal.clear();
    Project::Cheats::TutorialCheatData data;
    data.Previouse = c.back;
    data.OverideStep = c.override;
    data.OverrideIndex = c.overrideIndex;
    Tarnvale::Testing::LogCapture log;
    flow->SkipCurrentStep(data).Forget();
    loop.Step(5);
    // The cancelled sub-step and the next slot write lines of their own, so the hooks are picked
    // out and compared in call order.
    Journal hooks;
    for (const auto& line : journal)
        if (line.ends_with(".skip") || line.ends_with(".undo"))
            hooks.push_back(line);
    EXPECT_EQ(hooks, c.expectedHooks);
    if (c.expectedSlot < 0) {
        EXPECT_TRUE(flow->IsChainEnded());
    } else {
        EXPECT_EQ(flow->CurrentTutorialStepIndex(), c.expectedSlot);
    }
    EXPECT_EQ(Saved().first, c.expectedStep);
    // The cancelled wait is counted as progress before the move, so this also checks that the move
    // sets Progress back to 0.
    EXPECT_EQ(Saved().second, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Step cancelation by logical flow "));
}

// Back from slot 3 lands on S1, two slots earlier, and the chain goes on at slot 2; from slot 1
// the landing stops at S0. An override hooks each slot from the running one to its goal, both
// included: 99 from slot 1 skips S1, S2 and S3, which ends the chain.
INSTANTIATE_TEST_SUITE_P(
    Runner, CheatTest,
    ::testing::Values(CheatCase{"skip_goes_on_after_the_skipped_one_a_step_behind", 1, false, false, 0, {"S1.skip"}, 2, 1},
                      CheatCase{"back_at_slot_0", 0, true, false, 0, {"S0.undo"}, 1, 0},
                      CheatCase{"back_at_slot_1", 1, true, false, 0, {"S0.undo"}, 1, 0},
                      CheatCase{"back_at_slot_3_undoes_slot_1", 3, true, false, 0, {"S1.undo"}, 2, 1},
                      CheatCase{"override_minus_5_at_slot_0_skips_it", 0, false, true, -5, {"S0.skip"}, 1, 0},
                      CheatCase{"override_minus_5_at_slot_2_undoes_down_to_0",
                                2,
                                false,
                                true,
                                -5,
                                {"S2.undo", "S1.undo", "S0.undo"},
                                1,
                                0},
                      CheatCase{"override_past_the_end_skips_to_the_last",
                                1,
                                false,
                                true,
                                99,
                                {"S1.skip", "S2.skip", "S3.skip"},
                                -1,
                                3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionFixture, ASkipBeforeTheFirstStepWaitsAndAppliesToIt) {
    Chain({{"S0", true, {Sub::Wait}}, {"S1", true, {Sub::Wait}}});
    flow->SetStartDelay(1.0f);
    auto skip = flow->SkipCurrentStep({});
    // Three frames stay inside the delay, so there is no step yet for the request to act on.
    Start(3);
    EXPECT_FALSE(skip.IsCompleted());
    loop.Step(15);
    EXPECT_TRUE(skip.IsCompleted());
    // The request meets the first step before its sub-step starts.
    EXPECT_EQ(journal, (Journal{"S0.skip", "S1.sub0#1"}));
    EXPECT_EQ(flow->CurrentTutorialStepIndex(), 1);
}

TEST_F(ProgressionFixture, ASkipAfterTheEndChangesNothing) {
    Chain({{"A"}});
    Start(10);
    ASSERT_TRUE(flow->IsChainEnded());
    auto skip = flow->SkipCurrentStep({});
    loop.Step(3);
    EXPECT_TRUE(skip.IsCompleted());
    EXPECT_EQ(journal, (Journal{"A.sub0#1", "A.complete@1"}));
    EXPECT_EQ(Saved(), (std::pair{1, 0}));
}

TEST_F(ProgressionFixture, AForeignCancellationAbortsTheChainAndWritesNothing) {
    Chain({{"A"}, {"B"}});
    // This cancellation belongs to neither a level stop nor a debug request, so the runner logs an
    // error and gives up on B too. It still hides the screen, in contrast to a sub-step that
    // fails.
    StepNamed("A")->cancelOnCreate = true;
    Tarnvale::Testing::LogCapture log;
    Start(10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Walkthrought aborted: cancelled elsewhere"));
    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(Saved(), (std::pair{0, 0}));
    EXPECT_EQ(presenter->Count("Hide"), 1);
}

TEST_F(ProgressionFixture, AStepRunAgainAfterADebugMoveStartsWithNoClosuresOfTheCancelledRun) {
    Chain({{"S0", true, {Sub::Wait}}, {"S1", true, {Sub::Wait, Sub::Done}}});
    Save(1);
    Start(5);
    ASSERT_EQ(journal, (Journal{"S1.sub0#1"}));
    Project::Cheats::TutorialCheatData back;
    back.OverideStep = true;
    back.OverrideIndex = 0;
    flow->SkipCurrentStep(back).Forget();
    loop.Step(5);
    // Slot 1 runs again: its first sub-step of the new run, not the left-over second of the old one.
    EXPECT_EQ(journal, (Journal{"S1.sub0#1", "S1.complete@1", "S1.undo", "S0.undo", "S1.sub0#2"}));
    Release("S1");
    EXPECT_EQ(journal.back(), "S1.complete@2");
    // The number after # is the run: a second sub-step kept from the cancelled run would write #1.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "S1.sub1#1"), 0);
}

TEST_F(ProgressionFixture, ASkipStillWaitingEndsWhenTheRunnerIsCleared) {
    Chain({{"S0", true, {Sub::Wait}}});
    flow->SetStartDelay(100.0f);
    Start(3);
    auto skip = flow->SkipCurrentStep({});
    loop.Step(2);
    ASSERT_FALSE(skip.IsCompleted());
    world->Dispose();
    loop.Step(2);
    EXPECT_TRUE(skip.IsCompleted()) << "it polls a cleared runner no more";
    EXPECT_EQ(Saved(), (std::pair{0, 0}));
}

TEST_F(ProgressionFixture, TheSlotProbeIndexIsNoneBeforeTheFirstStep) {
    Chain({{"S0", true, {Sub::Wait}}});
    flow->SetStartDelay(1.0f);
    Start(3);
    EXPECT_EQ(flow->CurrentTutorialStepIndex(), -1);
    // With no step running yet, the context is the first slot and not null.
    EXPECT_EQ(flow->GetContextSave(), flow->Steps()[0]);
    loop.Step(15);
    EXPECT_EQ(flow->CurrentTutorialStepIndex(), 0);
}

TEST_F(ProgressionFixture, AStepIdNamingAnotherObjectFailsTheInitWithItsPathAndSavesNothing) {
    Chain({{"A"}});
    auto* other = root->CreateChild("Other");
    auto* provider = other->AddComponent<World::WorldObjectIdProvider>();
    // A fresh guid that no tutorial component carries, so the lookup made during Init has to fail.
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    StepNamed("A")->SetIdProvider(provider);
    Tarnvale::Testing::LogCapture log;
    Init();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No TutorialPersistentComponent component found with id " +
                                                          provider->Id()->GetGuid().ToString()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "(step World/Tutorial/A)"));
    EXPECT_EQ(Saved(), (std::pair{-1, -1})) << "the runner made no saved position";
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
