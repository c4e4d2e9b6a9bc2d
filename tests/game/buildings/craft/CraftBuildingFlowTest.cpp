/*
 * Covers craft buildings from an idle start through a paid batch to collecting, across restarts,
 * speed-ups and bad records, and then the gas pump, which starts its own batches. A batch moves
 * from Idle to Work when its price is withdrawn, to Done when its duration has passed, and back to
 * Idle on Collect. Two clocks matter: loop frames run down the time left in a session, while the
 * UTC clock moves only when a test sets it and decides how much has passed at a restart. So tests
 * that skip time set the clock first and then call RestartWith.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/buildings/craft/GasBuildingView.h"
#include "tests/game/buildings/craft/CraftFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

using CraftStates = CraftBuildingStates;

// Shared base of the craft tests, and of the parameterised and gas suites further down.
class CraftBuildingFlowTest : public CraftFixture {
protected:
    /// The sawmill-like building running, with `amount` as its batch size and its price owned.
    CraftBuildingFlow* Started(int amount) {
        auto* flow = MakeCraftBuilding("Sawmill", "Saw");
        Run(*flow);
        // Exactly the price of the batch is given, 4 Wood and 6 Stone a unit, so both balances are
        // zero once it starts and later checks can count from there.
        Give("Wood", 4 * amount);
        Give("Stone", 6 * amount);
        flow->SetCraftAmount(amount);
        EXPECT_TRUE(flow->TryStartCraft());
        loop.Step(1); // the loop wakes on Work
        return flow;
    }
    // Loop steps do not move this clock, so a saved start can be compared with it exactly.
    double Now() const { return time->GetUtcTime(); }
};

TEST_F(CraftBuildingFlowTest, ANewBuildingIsIdleWithOneUnitAndNoStart) {
    auto* flow = MakeCraftBuilding("Sawmill", "Saw");
    Run(*flow);
    loop.Step(2);
    EXPECT_EQ(flow->GetState(), CraftStates::Idle);
    EXPECT_EQ(flow->CraftAmount(), 1);
    EXPECT_EQ(flow->CraftStartTime(), -1.0);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
    // Idle reports 1 although nothing has been made; in Work the same call counts finished units
    // and begins at 0.
    EXPECT_EQ(flow->GetCurrentAmount(), 1);
    EXPECT_EQ(flow->GetConsumableFlowState(), ConsumableFlowState::Idle);
    EXPECT_TRUE(craftNotifications->crafts.empty());
    Settle();
    const std::string file = WorldObjectFile();
    for (const char* component : {"CraftState", "CraftTime", "CraftAmount"})
        EXPECT_NE(file.find(std::string("\"") + component + "\""), std::string::npos)
            << component << " is saved at once: " << file;
}

TEST_F(CraftBuildingFlowTest, ABatchOfFourWithdrawsEachRowFourTimesAndRemindsAtItsEnd) {
    auto* flow = Started(4);
    EXPECT_EQ(Amount("Wood"), 0);
    EXPECT_EQ(Amount("Stone"), 0);
    EXPECT_EQ(flow->GetState(), CraftStates::Work);
    // Four units of 30 s each; the reminder gets the whole batch's 120 s as its delay.
    EXPECT_FLOAT_EQ(flow->Duration(), 120.0f);
    ASSERT_EQ(craftNotifications->crafts.size(), 1u);
    EXPECT_EQ(craftNotifications->crafts[0].first, flow->Id()->ToString());
    EXPECT_FLOAT_EQ(craftNotifications->crafts[0].second, 120.0f);
    EXPECT_EQ(flow->CraftStartTime(), Now());
    EXPECT_NEAR(flow->TimeLeft().Value(), 120.0, 0.2);

    loop.Step(450); // 45 s
    // 45 s at 30 s a unit is one finished unit and a half-made second.
    EXPECT_EQ(flow->GetCurrentAmount(), 1);
    EXPECT_EQ(flow->GetConsumableFlowState(), ConsumableFlowState::InProgress);
    // 760 more frames bring the total to about 121 s, just enough for the 120 s batch; the check
    // on the loop's time below rules out an early end.
    ASSERT_TRUE(loop.StepUntil([&] { return flow->GetState() == CraftStates::Done; }, 760));
    EXPECT_GE(loop.Loop().Time(), 119.9f);
    EXPECT_EQ(flow->CraftStartTime(), -1.0);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
    EXPECT_EQ(craftNotifications->crafts.size(), 1u) << "only Idle -> Work reminds";
}

TEST_F(CraftBuildingFlowTest, ABatchStartedLongBeforeARestartIsDoneRightAfterTheLoad) {
    auto* flow = Started(4);
    // 200 s is past the batch's 120 s. The clock has to move before the restart, because the
    // elapsed time comes from the saved start.
    clock->SetUnixSeconds(Now() + 200);
    RestartWith(*flow);
    loop.Step(2);
    EXPECT_EQ(flow->GetState(), CraftStates::Done);
    EXPECT_EQ(flow->CraftAmount(), 4);
    EXPECT_EQ(flow->CraftStartTime(), -1.0);
    // The recorder outlives the restart, so its one entry is still the reminder from the original
    // start.
    EXPECT_EQ(craftNotifications->crafts.size(), 1u) << "a state read from the save reminds of nothing";
}

TEST_F(CraftBuildingFlowTest, ASpeedUpMovesTheSavedStartBackSoARestartKeepsTheTimeLeft) {
    auto* flow = Started(4);
    const double start = flow->CraftStartTime();
    // Reaching 70 s left takes 50 s of the 120, about 500 frames, within the limit of 600.
    loop.StepUntil([&] { return flow->TimeLeft().Value() <= 70.0; }, 600);
    flow->SpeedUp(50);
    EXPECT_NEAR(flow->TimeLeft().Value(), 20.0, 0.2);
    // Only the skipped 50 s move the saved start; the 50 s that ran as frames are not written into
    // it.
    EXPECT_EQ(flow->CraftStartTime(), start - 50);

    // The UTC clock stood still while 50 s of real time ran: a restart 50 s later shows about 20.
    clock->SetUnixSeconds(Now() + 50);
    // The saved start now lies 100 s in the past, 50 s skipped and 50 s on the clock, which leaves
    // 20 of the 120.
    RestartWith(*flow);
    loop.Step(1);
    EXPECT_NEAR(flow->TimeLeft().Value(), 20.0, 0.3);
    flow->SpeedUp(30);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0) << "nothing left: -1";
}

// `wood` and `stone` are what the player owns before the start, and `amount` is the batch size.
struct CraftStartCase {
    std::string name;
    int amount;
    int wood, stone;
    bool starts;
};

class CraftStart : public CraftBuildingFlowTest, public ::testing::WithParamInterface<CraftStartCase> {};

TEST_P(CraftStart, StartsOnlyWithEveryRowOwnedForTheWholeBatch) {
    const auto& c = GetParam();
    auto* flow = MakeCraftBuilding("Sawmill", "Saw");
    Run(*flow);
    Give("Wood", c.wood);
    Give("Stone", c.stone);
    flow->SetCraftAmount(c.amount);
    // The price is taken whole or not at all: with 12 Wood and 17 Stone for a batch of 3, the Wood
    // row is covered but Stone needs 18, so the Wood must stay untouched too.
    EXPECT_EQ(flow->TryStartCraft(), c.starts);
    EXPECT_EQ(flow->GetState(), c.starts ? CraftStates::Work : CraftStates::Idle);
    EXPECT_EQ(Amount("Wood"), c.starts ? c.wood - 4 * c.amount : c.wood);
    EXPECT_EQ(Amount("Stone"), c.starts ? c.stone - 6 * c.amount : c.stone);
    EXPECT_EQ(craftNotifications->crafts.size(), c.starts ? 1u : 0u);
    // In the "more_than_enough" case 9 Wood and 14 Stone remain, enough for another unit, so there
    // the refusal comes from the running state. In the short cases the price is still not covered.
    EXPECT_FALSE(flow->TryStartCraft()) << "a running batch is not started again";
}

INSTANTIATE_TEST_SUITE_P(Table, CraftStart,
                         ::testing::Values(CraftStartCase{"exactly_owned", 3, 12, 18, true},
                                           CraftStartCase{"more_than_enough", 1, 13, 20, true},
                                           CraftStartCase{"first_row_short_by_one", 3, 11, 18, false},
                                           CraftStartCase{"second_row_short_by_one", 3, 12, 17, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CraftBuildingFlowTest, CollectingABatchOfFourGivesFourTimesTheResultAndGoesBackToIdle) {
    auto* flow = Started(4);
    EXPECT_EQ(flow->Collect(), 0) << "nothing to collect while working";
    // The batch takes 120 s, about 1200 frames, so 1300 leaves some slack.
    ASSERT_TRUE(loop.StepUntil([&] { return flow->GetState() == CraftStates::Done; }, 1300));
    EXPECT_EQ(flow->GetConsumableFlowState(), ConsumableFlowState::Completed);
    // Collect returns units, not coins: 4 units at 2 Coins each make the 8 below. It also puts the
    // batch size back to 1.
    EXPECT_EQ(flow->Collect(), 4);
    EXPECT_EQ(Amount("Coins"), 8);
    EXPECT_EQ(flow->CraftAmount(), 1);
    EXPECT_EQ(flow->GetState(), CraftStates::Idle);
    EXPECT_EQ(flow->Collect(), 0) << "a second press gives nothing";
    EXPECT_EQ(Amount("Coins"), 8);
}

// Inputs are given after the batch of 3 has started, and `done` says whether it is left to finish
// before the count is read.
struct CraftGatheredCase {
    std::string name;
    int wood;  // owned of the row's consumable
    int coins; // owned of the product
    bool done;
    int expected;
};

class CraftGathered : public CraftBuildingFlowTest, public ::testing::WithParamInterface<CraftGatheredCase> {};

TEST_P(CraftGathered, CountsTheProductAsThePriceItTook) {
    const auto& c = GetParam();
    auto* flow = Started(3); // Wood 4 a unit, Coins 2 a unit
    // Started() has spent the Wood it gave, so these amounts are the full balances.
    Give("Wood", c.wood);
    Give("Coins", c.coins);
    if (c.done) {
        ASSERT_TRUE(loop.StepUntil([&] { return flow->GetState() == CraftStates::Done; }, 1000));
    }
    const auto& row = flow->Config().CraftPrice[0];
    EXPECT_EQ(flow->GetCurrentAmount(row, *consumables->Data().GetData("Wood")), c.expected);
    // The check holds up to and including the counted amount and fails one above it.
    EXPECT_EQ(flow->IsMaxConsumableCount(row, *consumables->Data().GetData("Wood"), c.expected), true);
    EXPECT_EQ(flow->IsMaxConsumableCount(row, *consumables->Data().GetData("Wood"), c.expected + 1), false);
}

// Each coin counts as the row's 4 Wood. Owning 5 Wood and 2 Coins gives 5 + 8 = 13. Once the batch
// is Done its uncollected 3 units of 2 Coins count as well: 1 + 4 * 8 = 33. A batch still in Work
// adds nothing.
INSTANTIATE_TEST_SUITE_P(Table, CraftGathered,
                         ::testing::Values(CraftGatheredCase{"nothing_yet", 0, 0, false, 0},
                                           CraftGatheredCase{"owned_plus_product", 5, 2, false, 5 + 4 * 2},
                                           CraftGatheredCase{"done_counts_the_batch", 1, 2, true, 1 + 4 * (2 + 3 * 2)}),
                         [](const auto& info) { return info.param.name; });

// The row comes from the ordinary price; it is asking for Crystals that makes the count throw.
TEST_F(CraftBuildingFlowTest, AHardCurrencyAmountIsTheStoragesMissingComponentError) {
    auto* flow = MakeCraftBuilding("Sawmill", "Saw");
    Run(*flow);
    EXPECT_THROW(flow->GetCurrentAmount(flow->Config().CraftPrice[0], *consumables->Data().GetData("Crystals")),
                 Engine::InvalidOperationException);
}

// `field` is the part of the record that the error must name.
struct CraftBadRecordCase {
    std::string name;
    std::string record;
    std::string field;
};

class CraftBadRecord : public CraftBuildingFlowTest, public ::testing::WithParamInterface<CraftBadRecordCase> {};

TEST_P(CraftBadRecord, FailsTheInitNamingTheBuildingAndTheField) {
    const auto& c = GetParam();
    configs->records["Bad"] = nlohmann::json::parse(c.record);
    auto* flow = MakeCraftBuilding("BrokenMill", "Bad");
    try {
        flow->Init(*craftContainer);
        FAIL() << "the init went through";
    } catch (const Engine::ArgumentException& e) {
        const std::string message = e.what();
        // The building is called BrokenMill and its record "Bad", so this shows the message names
        // the building itself.
        EXPECT_NE(message.find("BrokenMill"), std::string::npos) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
    // The fixture's destructor clears each flow in this list, so one whose Init threw is taken out
    // first.
    flows.clear();
}

// A missing duration is refused just like a zero one. Price rows are numbered from 0 in the
// message, and a record without any price row gets past that check, as the "no_result" case shows.
INSTANTIATE_TEST_SUITE_P(
    Table, CraftBadRecord,
    ::testing::Values(
        CraftBadRecordCase{"zero_duration", R"({"CraftDuration": 0, "CraftResult": {"Name": "Coins", "Amount": 1}})",
                      "CraftDuration"},
        CraftBadRecordCase{"no_duration", R"({"CraftResult": {"Name": "Coins", "Amount": 1}})", "CraftDuration"},
        CraftBadRecordCase{"result_names_no_consumable", R"({"CraftDuration": 5, "CraftResult": {"Name": "Gold", "Amount": 1}})",
                      "CraftResult"},
        CraftBadRecordCase{"no_result", R"({"CraftDuration": 5})", "CraftResult"},
        CraftBadRecordCase{"hard_currency_price",
                      R"({"CraftDuration": 5, "CraftPrice": [{"Name": "Crystals", "Amount": 1}],
                          "CraftResult": {"Name": "Coins", "Amount": 1}})",
                      "CraftPrice[0]"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CraftBuildingFlowTest, AMissingRecordFailsWithTheLookUpError) {
    auto* flow = MakeCraftBuilding("Sawmill", "Nowhere");
    EXPECT_THROW(flow->Init(*craftContainer), Engine::ArgumentException);
    flows.clear();
}

// Adds a running pump to the craft tests; it has no price, makes 1 Stone every 60 s and is
// collected through its view.
class GasBuildingTest : public CraftBuildingFlowTest {
protected:
    // The extra frame lets the pump begin its first batch by itself, so tests find it already in
    // Work.
    CraftBuildingFlow* Pump() {
        auto* flow = MakeCraftBuilding("FuelPump", "Pump", true);
        Run(*flow);
        loop.Step(1);
        view = flow->GetGameObject()->GetComponent<GasBuildingView>();
        return flow;
    }
    // Owned by the pump's object and null until Pump() has run. RestartWith reuses the same flow,
    // so the pointer is still used after a restart.
    GasBuildingView* view = nullptr;
};

TEST_F(GasBuildingTest, ANewPumpStartsItsBatchOfTenAtOnce) {
    auto* flow = Pump();
    EXPECT_EQ(flow->GetState(), CraftStates::Work);
    EXPECT_EQ(flow->CraftAmount(), 10);
    EXPECT_EQ(flow->CraftStartTime(), Now());
    ASSERT_EQ(craftNotifications->crafts.size(), 1u);
    // Ten units of 60 s each.
    EXPECT_FLOAT_EQ(craftNotifications->crafts[0].second, 600.0f);
    EXPECT_FALSE(flow->HasCraftBuildingView()) << "the HUD's craft status leaves the pump out";
    EXPECT_EQ(view->Collect(), 0) << "nothing ready yet";
    EXPECT_EQ(Amount("Stone"), 0);
}

TEST_F(GasBuildingTest, CollectingInWorkKeepsTheUnitInProductionAlsoAfterARestart) {
    auto* flow = Pump();
    const double start = Now();
    // 150 s are two full units and 30 s of the third, which leaves 450 of the 600 s.
    clock->SetUnixSeconds(start + 150);
    RestartWith(*flow);
    loop.Step(1);
    ASSERT_EQ(flow->GetCurrentAmount(), 2);
    EXPECT_NEAR(flow->TimeLeft().Value(), 450.0, 0.2);

    EXPECT_EQ(view->Collect(), 2);
    EXPECT_EQ(Amount("Stone"), 2);
    EXPECT_EQ(flow->GetState(), CraftStates::Work);
    EXPECT_EQ(flow->GetCurrentAmount(), 0);
    EXPECT_NEAR(flow->TimeLeft().Value(), 570.0, 0.2) << "30 s left on the third unit";
    // Collecting begins a new batch of ten whose start is set 30 s back, so the third unit keeps
    // its progress: 600 - 30 = 570 s left.
    EXPECT_NEAR(flow->CraftStartTime(), start + 150 - 30, 0.2);
    EXPECT_EQ(craftNotifications->crafts.size(), 1u) << "collecting reminds of nothing";

    // The clock has not moved since collecting, so the same 570 s must come back from the saved
    // start.
    RestartWith(*flow);
    loop.Step(1);
    EXPECT_NEAR(flow->TimeLeft().Value(), 570.0, 0.3) << "the restart keeps the unit's progress";
    EXPECT_EQ(flow->GetCurrentAmount(), 0);
}

TEST_F(GasBuildingTest, CollectingAFullBatchGivesTenAndStartsAFreshOne) {
    auto* flow = Pump();
    clock->SetUnixSeconds(Now() + 700);
    RestartWith(*flow);
    loop.Step(2);
    ASSERT_EQ(flow->GetState(), CraftStates::Done);
    // 700 s would be enough for 11 units, but the count stops at the batch size of 10.
    EXPECT_EQ(flow->GetCurrentAmount(), 10);
    const double now = Now();
    EXPECT_EQ(view->Collect(), 10);
    EXPECT_EQ(Amount("Stone"), 10);
    EXPECT_EQ(flow->GetState(), CraftStates::Work);
    // Unlike collecting in the middle of a batch, the 100 s that passed after the end are not
    // carried over: the new batch starts now.
    EXPECT_EQ(flow->CraftStartTime(), now);
    loop.Step(1);
    EXPECT_NEAR(flow->TimeLeft().Value(), 600.0, 0.2);
    EXPECT_EQ(flow->GetCurrentAmount(), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
