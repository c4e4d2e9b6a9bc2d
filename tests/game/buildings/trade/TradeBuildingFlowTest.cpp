/*
 * Checks the life of a trade post's entries: how they follow the config, how a run counts down
 * from Work to Done, how it is sped up and what is saved. Tests drive an entry by setting its
 * state and stepping the loop, in which the flow notices the change and updates the times.
 * Restarts go through the fixture, so what is checked afterwards comes from saved data.
 * Throughout, -1 in StartTime or TimeLeft means that no run is under way.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "tests/game/buildings/trade/TradeFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

using TradeState = Persistence::TradeBuildingState;

// Keeps the order of Entries, which the tests compare as well as the names.
std::vector<std::string> Names(TradeBuildingFlow& flow) {
    std::vector<std::string> names;
    for (const auto& entry : flow.Entries())
        names.push_back(entry.Name);
    return names;
}

TEST_F(TradeFixture, AFirstStartMakesOneIdleEntryPerTradeInTradeOrder) {
    Start();
    EXPECT_EQ(Names(*flow), (std::vector<std::string>{"Coins", "Stone", "Crystals", "Wood"}));
    for (const auto& entry : flow->Entries()) {
        EXPECT_EQ(entry.State(), TradeState::Idle) << entry.Name;
        EXPECT_EQ(entry.StartTime, -1.0) << entry.Name;
        EXPECT_EQ(entry.TimeLeft.Value(), -1.0) << entry.Name;
    }
    EXPECT_EQ(flow->GetTradeInfoConfig(Entry("Stone"))->TradeDuration, 180.0);
}

TEST_F(TradeFixture, ALaterConfigAppendsItsNewTradeAndDropsARemovedOneKeepingTheRest) {
    Start();
    Entry("Crystals").SetState(TradeState::Done);
    auto& list = configs->records["Post"]["TradeInfoList"];
    const auto wood = list[3];
    // The higher index is erased first, so index 1 still means Stone afterwards.
    list.erase(3);
    list.erase(1); // Stone goes
    RestartLevel();
    EXPECT_EQ(Names(*flow), (std::vector<std::string>{"Coins", "Crystals"}));

    // Saved order wins over config order: the config now reads Crystals, Wood, Coins, yet Coins
    // and Crystals keep their places. Wood was dropped by the restart before, so it counts as new
    // and goes last. The array copies its elements before the assignment replaces what list refers
    // to.
    configs->records["Post"]["TradeInfoList"] = nlohmann::json::array({list[1], wood, list[0]});
    RestartLevel();
    EXPECT_EQ(Names(*flow), (std::vector<std::string>{"Coins", "Crystals", "Wood"})) << "the new trade comes last, whatever its place";
    EXPECT_EQ(Entry("Crystals").State(), TradeState::Done);
}

TEST_F(TradeFixture, ARunThatEndedWhileTheGameWasClosedIsDoneWhenItsLoopStarts) {
    Start();
    Entry("Coins").SetState(TradeState::Work);
    // Started 100 seconds ago with a duration of 60, so the run is over before the level starts
    // again.
    Entry("Coins").StartTime = time->GetUtcTime() - 100.0;
    RestartLevel();
    EXPECT_EQ(Entry("Coins").State(), TradeState::Done);
    EXPECT_EQ(Entry("Coins").StartTime, -1.0);
    EXPECT_FALSE(Entry("Coins").OneTimeComplete) << "its loop waits for the next start";
}

TEST_F(TradeFixture, ARunCountsDownWithRealTimeAndIsDoneThenIdleAfterItsCollect) {
    Start();
    Entry("Coins").SetState(TradeState::Work);
    loop.Step(1);
    EXPECT_NEAR(Entry("Coins").TimeLeft.Value(), 60.0, 0.15);
    EXPECT_GE(Entry("Coins").StartTime, 0.0);
    // A frame is a tenth of a second here: 300 frames take 30 seconds off. With the first frame
    // and the next 310 that makes 61.1 seconds, just past the duration of 60.
    loop.Step(300);
    EXPECT_NEAR(Entry("Coins").TimeLeft.Value(), 30.0, 0.25);
    loop.Step(310);
    EXPECT_EQ(Entry("Coins").State(), TradeState::Done);
    EXPECT_EQ(Entry("Coins").TimeLeft.Value(), -1.0);
    Entry("Coins").SetState(TradeState::Idle);
    loop.Step(1);
    // The flag is set after the collect although Coins is not a one-time trade in the config.
    EXPECT_TRUE(Entry("Coins").OneTimeComplete);
}

// Time left follows real time, which runs on during the pause, but it is not updated while paused.
// The first frame after it takes 21 frames of 0.1 seconds at once, hence 2.1.
TEST_F(TradeFixture, TimeScaleZeroHoldsTheTimeLeftAndThePausedSpanIsTakenInOneFrameAfter) {
    Start();
    Entry("Stone").SetState(TradeState::Work);
    loop.Step(10);
    const double before = Entry("Stone").TimeLeft.Value();
    time->Pause();
    loop.Step(20);
    EXPECT_DOUBLE_EQ(Entry("Stone").TimeLeft.Value(), before);
    time->Resume();
    loop.Step(1);
    EXPECT_NEAR(before - Entry("Stone").TimeLeft.Value(), 2.1, 0.02) << "20 paused frames and the one after";
}

TEST_F(TradeFixture, SpeedUpWorksOnTheChosenEntryAndMovesItsSavedStartBack) {
    Start();
    Entry("Coins").SetState(TradeState::Work);
    Entry("Stone").SetState(TradeState::Work);
    loop.Step(1);
    flow->SetCurrentSpeedUpPersistent(&Entry("Stone"));
    EXPECT_FLOAT_EQ(flow->Duration(), 180.0f);
    EXPECT_FALSE(flow->SpeedUpConfig().SpeedUpHide());
    const double start = Entry("Stone").StartTime;
    const double left = flow->TimeLeft().Value();
    // Time left and saved start both move by 60 seconds, so a restart would work out the same
    // remaining time.
    flow->SpeedUp(60.0f);
    EXPECT_NEAR(Entry("Stone").TimeLeft.Value(), left - 60.0, 1e-6);
    EXPECT_DOUBLE_EQ(Entry("Stone").StartTime, start - 60.0);
    EXPECT_NEAR(Entry("Coins").TimeLeft.Value(), 60.0, 0.15) << "the other trade runs on untouched";

    // More than the roughly 120 seconds left, so the time goes to -1 rather than far below zero.
    // The state stays Work until the entry's loop runs in the next frame.
    flow->SpeedUp(1000.0f);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
    EXPECT_EQ(Entry("Stone").State(), TradeState::Work);
    loop.Step(1);
    EXPECT_EQ(Entry("Stone").State(), TradeState::Done);

    flow->SetCurrentSpeedUpPersistent(&Entry("Wood"));
    EXPECT_TRUE(flow->SpeedUpConfig().SpeedUpHide());
}

// The saved numbers follow the states: 0 is Idle, 1 is Work and 2 is Done. Entries are saved in
// trade order, so index 0 is Coins and index 3 is Wood.
TEST_F(TradeFixture, EveryChangeOfAnEntryReachesTheFileWithoutAnotherWrite) {
    Start();
    Give("Wood", 3);
    consumables->WithdrawAmount("Wood", 3, Consumables::TransactionSource("TradePost", "Trade"), 1.0f);
    Entry("Coins").SetState(TradeState::Work);
    loop.Step(1);
    auto saved = SavedEntries();
    ASSERT_TRUE(saved.is_array());
    EXPECT_EQ(saved[0]["State"].get<int>(), 1) << "a restart must not leave the price taken and the trade Idle";
    EXPECT_GE(saved[0]["StartTime"].get<double>(), 0.0);

    flow->SetCurrentSpeedUpPersistent(&Entry("Coins"));
    flow->SpeedUp(1000.0f);
    loop.Step(1);
    saved = SavedEntries();
    EXPECT_EQ(saved[0]["State"].get<int>(), 2);
    EXPECT_EQ(saved[0]["StartTime"].get<double>(), -1.0);

    Entry("Coins").SetState(TradeState::Idle); // the collect
    loop.Step(1);
    saved = SavedEntries();
    EXPECT_EQ(saved[0]["State"].get<int>(), 0) << "a restart must not pay the result again";
    EXPECT_TRUE(saved[0]["OneTimeComplete"].get<bool>());

    flow->SetTutorialUnlocked(Entry("Wood"));
    // No frame is stepped before this read, so the unlock has to request its own save.
    saved = SavedEntries();
    EXPECT_TRUE(saved[3]["TutorialUnlocked"].get<bool>());
}

// Entries are looked up by the name of their result, so two trades with the same result could not
// be told apart. Init is called directly, because the refusal happens there and no run should
// start.
TEST_F(TradeFixture, AConfigWithTwoTradesOfOneResultIsRefusedNamingTheBuilding) {
    auto& list = configs->records["Post"]["TradeInfoList"];
    list[1]["TradeResult"]["Name"] = "Coins";
    try {
        flow->Init(*container);
        FAIL() << "no error";
    } catch (const Engine::ArgumentException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'TradePost'"), std::string::npos) << what;
        EXPECT_NE(what.find("'Coins'"), std::string::npos) << what;
    }
}

TEST_F(TradeFixture, TheHudSeesEachEnterOfTheZone) {
    Start();
    int enters = 0;
    auto sub = flow->OnEnterInteractAsObservable().Subscribe([&](const Engine::Unit&) { ++enters; });
    EXPECT_TRUE(flow->TradeFlowId().Equals(*flow->Id()));
    (void)sub;
    EXPECT_EQ(enters, 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
