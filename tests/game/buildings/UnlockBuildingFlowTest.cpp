/*
 * Checks the life of an unlockable object: the config decides its kind and which components are
 * saved, the price and the countdown move it from Idle through Progress and Claim to Unlocked, and
 * the right last step runs its actions under an input block. Tests make a building, add recording
 * actions, then call Init and RunAsync and step the loop. Restarts go through the real storages,
 * so saved amounts, start times and states are read back from files.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/buildings/unlock/UnlockBuildingActionBase.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

using States = UnlockBuildingStates;

/// Writes its name to a shared log when it runs; can wait some frames first, or fail.
class RecordingAction : public UnlockBuildingActionBase {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    // With 0 the action does not yield and completes within the call that starts it.
    int frames = 0;
    bool fail = false;

protected:
    Engine::Task<> OnUnlockAsync(Engine::CancellationToken ct) override {
        for (int i = 0; i < frames; ++i)
            co_await Engine::Yield(ct);
        // The failure comes after the waits and before the log entry, so a name in the log means
        // that the action got to its end.
        if (fail)
            throw Engine::InvalidOperationException("action failed");
        log->push_back(name);
    }
};

class UnlockBuildingFlowTest : public BuildingsFixture {
protected:
    // These three records cover the kinds: no price, a price alone, and a price with a duration of
    // 60 s. The flow reads them at Init, so a test may add its own before that.
    UnlockBuildingFlowTest() {
        configs->records["Free"] = nlohmann::json::parse(R"({"UnlockDuration": 30})");
        configs->records["Paid"] = nlohmann::json::parse(R"({"UnlockPrice": [{"Name": "Wood", "Amount": 5}]})");
        configs->records["Timed"] = nlohmann::json::parse(
            R"({"UnlockDuration": 60, "UnlockPrice": [{"Name": "Wood", "Amount": 8}, {"Name": "Stone", "Amount": 8}]})");
    }
    // Runs before the fixture drops the container, and while the log and the tasks that the flows
    // may still use are alive.
    ~UnlockBuildingFlowTest() override {
        for (auto* flow : flows)
            flow->Clear();
    }

    UnlockBuildingFlow* Building(const std::string& configId) {
        // The name is the config id plus "Plot", so the record "Bad" gives an object called
        // BadPlot, which the error tests look for.
        auto* flow = MakeBuilding(configId + "Plot", configId);
        flows.push_back(flow);
        return flow;
    }
    RecordingAction* AddAction(UnlockBuildingFlow& flow, const std::string& name, int frames = 0, bool fail = false) {
        auto* action = flow.GetGameObject()->CreateChild(name)->AddComponent<RecordingAction>();
        action->name = name;
        action->log = &ran;
        action->frames = frames;
        action->fail = fail;
        // SetActions is given the whole list, so the map keeps the actions added so far for each
        // flow and the new one goes at the end.
        actions[&flow].push_back(action);
        flow.SetActions(actions[&flow]);
        return action;
    }
    void Run(UnlockBuildingFlow& flow) {
        flow.Init(*container);
        // The tasks are kept for the whole test, since several flows, or several runs of one flow,
        // can be started.
        runs.push_back(flow.RunAsync());
    }
    /// The object as a fresh level start would see it: cleared, storages reopened, initialised anew.
    void RestartWith(UnlockBuildingFlow& flow) {
        // The flow must be cleared before the storages close. Its id was set when it was made and
        // does not change, so the second Init finds what the first run saved.
        flow.Clear();
        Restart();
        Run(flow);
    }
    double Now() const { return time->GetUtcTime(); }

    std::vector<UnlockBuildingFlow*> flows;
    std::map<UnlockBuildingFlow*, std::vector<UnlockBuildingActionBase*>> actions;
    std::vector<std::string> ran;
    std::vector<Engine::Task<>> runs;
};

struct KindCase {
    std::string name;
    std::string record;
    // In order: the object has a price, it has a duration, it has both, and its price is exactly
    // one row.
    bool consumables, progress, timed, single;
    // Whether the brought amounts and the start time exist as saved components. A start time needs
    // both a price and a duration, so a free object with a duration has none.
    bool hasAmounts, hasStart;
};

class UnlockKinds : public UnlockBuildingFlowTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(UnlockKinds, TheConfigChoosesTheKindAndItsSavedComponents) {
    const auto& c = GetParam();
    configs->records["Case"] = nlohmann::json::parse(c.record);
    auto* flow = Building("Case");
    Run(*flow);
    EXPECT_EQ(flow->IsConsumablesUnlock(), c.consumables);
    EXPECT_EQ(flow->IsProgressUnlock(), c.progress);
    EXPECT_EQ(flow->IsConsumablesProgressUnlock(), c.timed);
    EXPECT_EQ(flow->IsSingleConsumableUnlock(), c.single);
    EXPECT_EQ(flow->Consumables() != nullptr, c.hasAmounts);
    EXPECT_EQ(flow->UnlockStartTime() != nullptr, c.hasStart);
    if (c.hasStart) {
        EXPECT_EQ(flow->UnlockStartTime()->Value(), -1.0);
    }
    EXPECT_EQ(flow->GetState(), States::Idle);
    // In both the start time and the time left, -1 stands for no countdown.
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
}

// A duration counts when it is above 0.0001: that exact value is still a plain paid object, while
// 0.00011 makes it timed and adds the start time.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnlockKinds,
    ::testing::Values(
        KindCase{"free_with_a_duration", R"({"UnlockDuration": 30})", false, true, false, false, false, false},
        KindCase{"paid_at_exactly_the_threshold",
                 R"({"UnlockDuration": 0.0001, "UnlockPrice": [{"Name": "Wood", "Amount": 5}]})", true, false, false,
                 true, true, false},
        KindCase{"timed_just_above_it",
                 R"({"UnlockDuration": 0.00011, "UnlockPrice": [{"Name": "Wood", "Amount": 5}]})", true, true, true,
                 true, true, true},
        KindCase{"two_rows_paid", R"({"UnlockPrice": [{"Name": "Wood", "Amount": 5}, {"Name": "Stone", "Amount": 1}]})",
                 true, false, false, false, true, false}),
    [](const auto& info) { return info.param.name; });

struct CountdownCase {
    std::string name;
    double startedAgo; // seconds before now; NaN: no saved start
    double firstLeft;  // TimeLeft right after the run starts (-1: Claim at once)
    States afterFirstFrame;
};

class Countdown : public UnlockBuildingFlowTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, ResumesFromTheSavedUtcStart) {
    const auto& c = GetParam();
    auto* flow = Building("Timed");
    // The start time component exists after Init, and RunAsync looks at the state when it begins.
    // Setting both values between the two calls imitates a level loaded in the middle of a
    // countdown.
    flow->Init(*container);
    flow->UnlockStartTime()->SetValue(Now() - c.startedAgo);
    flow->SetState(States::Progress);
    runs.push_back(flow->RunAsync());

    if (c.firstLeft < 0) {
        EXPECT_EQ(flow->GetState(), States::Claim) << "nothing was left at the first computation";
        EXPECT_EQ(flow->UnlockStartTime()->Value(), -1.0);
        EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
        return;
    }
    // The time left is the duration less the time since the start: 60 - 20 = 40. A start 10 s in
    // the future gives 60 + 10 = 70, with no cap at the duration, and one from 100 s ago gives
    // -40, which ends in Claim before a frame is stepped.
    EXPECT_NEAR(flow->TimeLeft().Value(), c.firstLeft, 1e-3);
    loop.Step(1);
    EXPECT_NEAR(flow->TimeLeft().Value(), c.firstLeft - 0.1, 1e-3);
    EXPECT_EQ(flow->GetState(), c.afterFirstFrame);
}

INSTANTIATE_TEST_SUITE_P(Table, Countdown,
                         ::testing::Values(CountdownCase{"started_20_s_ago_of_60", 20, 40, States::Progress},
                                           CountdownCase{"started_100_s_ago", 100, -1, States::Claim},
                                           CountdownCase{"clock_set_back_10_s", -10, 70, States::Progress}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UnlockBuildingFlowTest, ACountdownStartsAtProgressAndEndsInClaimWithTheStartCleared) {
    auto* flow = Building("Timed");
    Run(*flow);
    loop.Step(3);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0) << "no countdown before Progress";

    flow->SetState(States::Progress);
    // The first frame after Progress stores the start and shows the full 60 s, with nothing taken
    // off yet.
    loop.Step(1);
    EXPECT_DOUBLE_EQ(flow->UnlockStartTime()->Value(), Now());
    EXPECT_NEAR(flow->TimeLeft().Value(), 60.0, 1e-3);

    // 60 s is about 600 frames of 0.1 s, so 700 leaves some room and still stops a countdown that
    // does not end.
    loop.StepUntil([&] { return flow->GetState() == States::Claim; }, 700);
    EXPECT_EQ(flow->GetState(), States::Claim);
    EXPECT_EQ(flow->UnlockStartTime()->Value(), -1.0);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
}

TEST_F(UnlockBuildingFlowTest, ASpeedUpLowersTimeLeftAndMovesTheStartBackByTheWholeAmount) {
    auto* flow = Building("Timed");
    flow->Init(*container);
    const double start = Now() - 20;
    flow->UnlockStartTime()->SetValue(start);
    flow->SetState(States::Progress);
    runs.push_back(flow->RunAsync());

    // 60 - 20 leaves 40, and 15 less is 25. The saved start moves by the same 15 s, so a later
    // load would compute the same time left.
    flow->SpeedUp(15);
    EXPECT_NEAR(flow->TimeLeft().Value(), 25.0, 1e-3);
    EXPECT_DOUBLE_EQ(flow->UnlockStartTime()->Value(), start - 15);

    // Asking for 50 with 25 left puts the time at -1, but the start still moves by the full 50,
    // which makes 65 in all. The state changes on the next frame, not in this call.
    flow->SpeedUp(50);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
    EXPECT_DOUBLE_EQ(flow->UnlockStartTime()->Value(), start - 65) << "moved back by all that was asked";
    loop.Step(1);
    EXPECT_EQ(flow->GetState(), States::Claim) << "the countdown sees -1 on its next frame";
    EXPECT_EQ(flow->UnlockStartTime()->Value(), -1.0);
}

TEST_F(UnlockBuildingFlowTest, TimeScaleZeroHoldsTheCountdownAndThePausedSpanCountsInOneFrameAfter) {
    auto* flow = Building("Timed");
    Run(*flow);
    flow->SetState(States::Progress);
    loop.Step(1);
    const double held = flow->TimeLeft().Value();

    loop->SetTimeScale(0);
    // Twenty frames are 2 s of real time. Had the countdown added up scaled frame time, the next
    // frame would take off 0.1 s; the expected 2.1 s shows that it does not.
    loop.Step(20);
    EXPECT_DOUBLE_EQ(flow->TimeLeft().Value(), held);
    loop->SetTimeScale(1);
    loop.Step(1);
    EXPECT_NEAR(flow->TimeLeft().Value(), held - 2.1, 1e-2) << "the two paused seconds and the frame after";
}

TEST_F(UnlockBuildingFlowTest, EnteringProgressRegistersTheReminderOnceAndARestartDoesNotAgain) {
    auto* flow = Building("Timed");
    Run(*flow);
    flow->SetState(States::Progress);
    loop.Step(2);
    ASSERT_EQ(notifications->unlocks.size(), 1u);
    EXPECT_EQ(notifications->unlocks[0].first, flow->Id()->ToString());
    EXPECT_EQ(notifications->unlocks[0].second, 60.0f) << "the whole duration, not the time left";

    // After the restart the object is already in Progress when it runs. That is a resumed
    // countdown and not an entry into the state, so the list must still hold one reminder.
    RestartWith(*flow);
    loop.Step(2);
    EXPECT_EQ(flow->GetState(), States::Progress);
    EXPECT_GT(flow->TimeLeft().Value(), 0.0) << "the countdown resumed";
    EXPECT_EQ(notifications->unlocks.size(), 1u);
}

struct EdgeCase {
    std::string name;
    std::string config;
    // The states set one after another from Idle, with one frame stepped after each.
    std::vector<States> path;
    bool runsActions;
};

class StateEdges : public UnlockBuildingFlowTest, public ::testing::WithParamInterface<EdgeCase> {};

// What matters is the state left behind, not just arriving at Unlocked. Free and paid objects run
// their actions on Idle to Unlocked and timed ones on Claim to Unlocked; a paid object sent
// through Claim ends up Unlocked with nothing run.
TEST_P(StateEdges, OnlyTheKindsOwnEdgeRunsTheActions) {
    const auto& c = GetParam();
    auto* flow = Building(c.config);
    AddAction(*flow, "show");
    Run(*flow);
    for (States state : c.path) {
        flow->SetState(state);
        loop.Step(1);
    }
    EXPECT_EQ(flow->GetState(), c.path.back());
    EXPECT_EQ(ran.size(), c.runsActions ? 1u : 0u);
    EXPECT_EQ(input->held, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateEdges,
    ::testing::Values(EdgeCase{"free_idle_to_unlocked", "Free", {States::Unlocked}, true},
                      EdgeCase{"paid_idle_to_unlocked", "Paid", {States::Unlocked}, true},
                      EdgeCase{"timed_claim_to_unlocked", "Timed", {States::Claim, States::Unlocked}, true},
                      EdgeCase{"timed_idle_to_unlocked", "Timed", {States::Unlocked}, false},
                      EdgeCase{"timed_progress_to_unlocked", "Timed", {States::Progress, States::Unlocked}, false},
                      EdgeCase{"paid_claim_to_unlocked", "Paid", {States::Claim, States::Unlocked}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(UnlockBuildingFlowTest, ForceUnlockDuringProgressLetsTheRunningCountdownStillSetClaim) {
    auto* flow = Building("Timed");
    AddAction(*flow, "show");
    Run(*flow);
    flow->SetState(States::Progress);
    loop.Step(1);
    // Progress to Unlocked is not the edge that runs a timed object's actions, so the log stays
    // empty. The countdown is still going, and once the speed-up has used up its time it sets
    // Claim over Unlocked on the next frame.
    flow->ForceUnlock();
    flow->SpeedUp(100);
    loop.Step(1);
    EXPECT_EQ(flow->GetState(), States::Claim);
    EXPECT_TRUE(ran.empty());
}

TEST_F(UnlockBuildingFlowTest, AnUnlockedObjectRunsNoSequenceAtTheNextLevelStart) {
    auto* flow = Building("Paid");
    AddAction(*flow, "show");
    Run(*flow);
    flow->ForceUnlock();
    loop.Step(1);
    ASSERT_EQ(ran.size(), 1u);
    // The log is not emptied by the restart, so a size that stays at 1 means the loaded Unlocked
    // state did not start the sequence again.
    RestartWith(*flow);
    loop.Step(2);
    EXPECT_EQ(flow->GetState(), States::Unlocked);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(UnlockBuildingFlowTest, ActionsRunOneAfterAnotherUnderOneInputBlock) {
    auto* flow = Building("Free");
    AddAction(*flow, "first", 3);
    AddAction(*flow, "second", 1);
    AddAction(*flow, "third");
    Run(*flow);
    flow->ForceUnlock();
    // The block is taken inside ForceUnlock, before the first frame.
    EXPECT_EQ(input->held, 1);
    // The first action waits three frames. The next two steps cover the second action's single
    // frame and the third, which does not wait, so the log fills in the order of adding.
    loop.Step(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    loop.Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(input->held, 0);
    // One block in total shows that it spans the whole sequence and is not taken anew for each
    // action.
    EXPECT_EQ(input->taken, 1);
}

TEST_F(UnlockBuildingFlowTest, AFailingActionEndsTheSequenceAndReleasesTheBlock) {
    auto* flow = Building("Free");
    AddAction(*flow, "first");
    AddAction(*flow, "broken", 1, true);
    AddAction(*flow, "never");
    Run(*flow);
    // Nobody awaits the sequence here, so its exception goes to the unobserved failure handler. A
    // silent one is put in for the time of the failure and the previous one is put back before the
    // checks.
    auto previous = Engine::SetUnobservedFailureHandler([](std::exception_ptr) {});
    flow->ForceUnlock();
    loop.Step(3);
    Engine::SetUnobservedFailureHandler(previous);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_EQ(input->held, 0);
    // The failed action does not undo the unlock; the state stays as ForceUnlock set it.
    EXPECT_EQ(flow->GetState(), States::Unlocked);
}

TEST_F(UnlockBuildingFlowTest, ClearingTheObjectCancelsItsSequenceAndReleasesTheBlock) {
    auto* flow = Building("Free");
    AddAction(*flow, "slow", 10);
    Run(*flow);
    flow->ForceUnlock();
    loop.Step(2);
    EXPECT_EQ(input->held, 1);
    flow->Clear();
    loop.Step(1);
    EXPECT_EQ(input->held, 0);
    // The action needed 10 frames and had 2 before Clear. Twelve more would have let it finish if
    // it were still running, so an empty log proves the cancel.
    loop.Step(12);
    EXPECT_TRUE(ran.empty());
}

TEST_F(UnlockBuildingFlowTest, CurrentAmountIsBroughtPlusOwnedByRowIdentityOrFirstName) {
    configs->records["Twice"] = nlohmann::json::parse(
        R"({"UnlockPrice": [{"Name": "Wood", "Amount": 5}, {"Name": "Wood", "Amount": 5}, {"Name": "Stone", "Amount": 2}]})");
    auto* flow = Building("Twice");
    Run(*flow);
    flow->Consumables()->Amounts = {1, 4, 2};
    Give("Wood", 3);
    // This has to be a reference: rows are told apart by address, so rows taken from a copied list
    // would not be recognised.
    const auto& price = *flow->Price();
    const auto& wood = *consumables->Data().GetData("Wood");
    // The first row has 1 brought plus 3 owned, which is 4, and the second has 4 + 3 = 7, although
    // both rows ask for the same 5 Wood.
    EXPECT_EQ(flow->GetCurrentAmount(price[0], wood), 4);
    EXPECT_EQ(flow->GetCurrentAmount(price[1], wood), 7) << "the second row by identity, not the first equal one";
    EXPECT_EQ(flow->GetCurrentAmount("Wood", *wood.Id()), 4) << "by name: the first row";
    EXPECT_TRUE(flow->IsMaxConsumableCount(price[1], wood, 7));
    EXPECT_FALSE(flow->IsMaxConsumableCount(price[1], wood, 8));

    // The copy equals the first row in value but lives at another address, so it is refused as not
    // belonging to this price.
    const Consumables::RewardAmountConfig equalButForeign = price[0];
    EXPECT_THROW(flow->GetCurrentAmount(equalButForeign, wood), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(flow->GetCurrentAmount("Coins", *wood.Id()), Engine::InvalidOperationException);
}

TEST_F(UnlockBuildingFlowTest, ConsumableFlowStateFollowsTheUnlockState) {
    auto* flow = Building("Timed");
    Run(*flow);
    EXPECT_EQ(flow->GetConsumableFlowState(), ConsumableFlowState::Idle);
    flow->SetState(States::Progress);
    EXPECT_EQ(flow->GetConsumableFlowState(), ConsumableFlowState::InProgress);
    // Progress and Claim both count as InProgress, since the object is not unlocked until the
    // claim is made.
    flow->SetState(States::Claim);
    EXPECT_EQ(flow->GetConsumableFlowState(), ConsumableFlowState::InProgress);
    flow->SetState(States::Unlocked);
    EXPECT_EQ(flow->GetConsumableFlowState(), ConsumableFlowState::Completed);
    EXPECT_EQ(flow->UnlockState().Value(), World::UnlockBuildingStates::Unlocked) << "what the zones read";
}

TEST_F(UnlockBuildingFlowTest, BringingTakesAtMostWhatIsOwnedAndReachesTheFileWithItsWithdrawal) {
    configs->records["Twice"] = nlohmann::json::parse(
        R"({"UnlockPrice": [{"Name": "Wood", "Amount": 5}, {"Name": "Wood", "Amount": 5}]})");
    auto* flow = Building("Twice");
    Run(*flow);
    Give("Wood", 7);
    // Of 7 Wood the first row takes 5 and the second gets the remaining 2 of the 5 asked. The
    // return value is what was really moved, and with nothing owned it is 0.
    EXPECT_EQ(flow->BringConsumables(0, 5), 5);
    EXPECT_EQ(flow->BringConsumables(1, 5), 2) << "only two were left";
    EXPECT_EQ(flow->BringConsumables(1, 3), 0);
    EXPECT_EQ(Amount("Wood"), 0);
    EXPECT_EQ(flow->Consumables()->Amounts, (std::vector<int>{5, 2}));
    // The second row still lacks 3, so the price is not complete and the state does not move.
    EXPECT_FALSE(flow->CompletePrice());
    EXPECT_THROW(flow->BringConsumables(2, 1), Engine::ArgumentOutOfRangeException);

    Settle();
    // The test asks for no save itself; Settle just waits for the pending write.
    EXPECT_NE(WorldObjectFile().find("[5,2]"), std::string::npos) << WorldObjectFile();
}

TEST_F(UnlockBuildingFlowTest, CompletingThePriceMovesATimedObjectToProgressAndAPaidOneToUnlocked) {
    auto* timed = Building("Timed");
    auto* paid = Building("Paid");
    Run(*timed);
    Run(*paid);
    // 13 Wood is the 8 for the timed object plus the 5 for the paid one, so both prices can be met
    // exactly.
    Give("Wood", 13);
    Give("Stone", 8);
    timed->BringConsumables(0, 8);
    // One full row out of two is not enough: each row must be filled before the state moves.
    EXPECT_FALSE(timed->CompletePrice());
    timed->BringConsumables(1, 8);
    paid->BringConsumables(0, 5);
    EXPECT_TRUE(timed->CompletePrice());
    EXPECT_TRUE(paid->CompletePrice());
    EXPECT_EQ(timed->GetState(), States::Progress);
    EXPECT_EQ(paid->GetState(), States::Unlocked);
    EXPECT_FALSE(paid->CompletePrice()) << "only from Idle";
}

TEST_F(UnlockBuildingFlowTest, SavedAmountsShorterThanThePriceArePaddedAndFilledOnesAreKept) {
    auto* flow = Building("Timed");
    Run(*flow);
    flow->Consumables()->Amounts = {3};
    RestartWith(*flow);
    // The price has two rows, so the saved {3} gets a 0 for the second, whose missing amount is
    // then 8 - 0 = 8.
    EXPECT_EQ(flow->Consumables()->Amounts, (std::vector<int>{3, 0}));
    EXPECT_EQ(flow->GetMissingAmount(1), 8);

    flow->Consumables()->Amounts = {3, 4, 9};
    RestartWith(*flow);
    // A list longer than the price is kept whole, and the third value is neither cut off nor
    // changed.
    EXPECT_EQ(flow->Consumables()->Amounts, (std::vector<int>{3, 4, 9}));
}

TEST_F(UnlockBuildingFlowTest, AStartTimeAddedToAnObjectSavedWithoutOneMeansNotStarted) {
    configs->records["Later"] = configs->records["Paid"];
    auto* flow = Building("Later");
    Run(*flow);
    // The object was first saved as a paid one, which has no start time. Adding a duration makes
    // it timed at the next Init, and the component that was not in the save must begin at -1, not
    // at 0, which would read as a start long ago.
    configs->records["Later"]["UnlockDuration"] = 30;
    RestartWith(*flow);
    ASSERT_NE(flow->UnlockStartTime(), nullptr);
    EXPECT_EQ(flow->UnlockStartTime()->Value(), -1.0);
}

TEST_F(UnlockBuildingFlowTest, AMissingRecordFailsWithTheConfigLookupsError) {
    // No record has this id. The message carries the config id and not the object's name, which
    // here would be SawmillPlotPlot.
    auto* flow = Building("SawmillPlot");
    try {
        flow->Init(*container);
        FAIL() << "no record";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Can not resolve ID = SawmillPlot");
    }
}

struct BadRowCase {
    std::string name;
    std::string row;
    // The part of the message that names the refused consumable, quotes included.
    std::string expected;
};

class BadPriceRows : public UnlockBuildingFlowTest, public ::testing::WithParamInterface<BadRowCase> {};

// The first row is valid, so the bad one is row 1 counting from 0, and the message must point at
// it and not at the price as a whole.
TEST_P(BadPriceRows, ARowOutsideTheLevelStorageIsRefusedByBuildingRowAndName) {
    configs->records["Bad"] = nlohmann::json::parse(R"({"UnlockPrice": [{"Name": "Wood", "Amount": 1}, )" +
                                                    GetParam().row + "]}");
    auto* flow = Building("Bad");
    try {
        flow->Init(*container);
        FAIL() << "a bad row";
    } catch (const Engine::ArgumentException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'BadPlot'"), std::string::npos) << message;
        EXPECT_NE(message.find("price row 1"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
}

// Gold is not in the catalogue at all. Crystals is there but as a hard consumable, and a price row
// may not use it.
INSTANTIATE_TEST_SUITE_P(Table, BadPriceRows,
                         ::testing::Values(BadRowCase{"unknown", R"({"Name": "Gold", "Amount": 1})", "'Gold'"},
                                           BadRowCase{"hard", R"({"Name": "Crystals", "Amount": 1})", "'Crystals'"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UnlockBuildingFlowTest, TheAgentResolvesThroughItsObjectsContainer) {
    auto* flow = Building("Timed");
    Run(*flow);
    // Seen through the interface, the flow must hand out the same time service that the container
    // was given and the very config object it holds, which is why the addresses are compared.
    ISpeedUpAgent& agent = *flow;
    EXPECT_EQ(agent.Resolve<Core::TimeService>(), time);
    EXPECT_EQ(agent.Duration(), 60.0f);
    EXPECT_EQ(&agent.SpeedUpConfig(), &flow->Config());
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
