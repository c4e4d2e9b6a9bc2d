/*
 * Checks the step that leads the player through one trade: gather the price, trade, wait, collect.
 * The tests build a trade post and its step with MakeStep, start the runner, then change the Wood
 * held or the saved trade state and step the loop. Results are read from the recorded screen
 * calls, the live arrows, the indicator count and the start and end events. The trade is never run
 * for real: its states are written through Entry(), which takes the place of the screen and the
 * timer. The post and the step have to exist, and be fully configured, before the runner starts.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/progression/steps/TradeTutorialStep.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using State = Persistence::TradeBuildingState;

struct TradeCase {
    const char* name;
    // Used twice: it makes the trade one-time in the config and marks the saved trade as complete.
    bool oneTimeDone;
    /// Wood held at the start (the price is Wood 2).
    int wood;
    // Written after Init and before Start, so the step finds it as if loaded from an earlier
    // session.
    State saved;
    /// The first task shown; empty: none.
    std::string first;
};

/// A trade post "StonePost" (Wood 2 -> Stone 1) and the step that trades it for Stone.
class TradeStepTest : public StepsFixture {
protected:
    TradeTutorialStep* MakeStep(bool oneTime = false) {
        // The flag is spliced in as a bare true or false, because a quoted one would be a json
        // string and not a boolean.
        configs->records["StonePost"] = nlohmann::json::parse(
            std::string(R"({"TradeInfoList": [{"TradePrice": [{"Name": "Wood", "Amount": 2}], "TradeDuration": 10,
                "TradeResult": {"Name": "Stone", "Amount": 1}, "OneTime": )") +
            (oneTime ? "true" : "false") + "}]}");
        auto* object = root->CreateChild("StonePost");
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("StonePost");
        post = object->AddComponent<Buildings::TradeBuildingFlow>();
        post->SetIdProvider(provider);
        post->SetConfigIdProvider(config);
        auto* step = AddStep<TradeTutorialStep>("Trade");
        // The step gets the building as an id asset and not as a pointer, so it has to resolve the
        // post by its guid.
        step->SetTradeBuilding(Asset(*provider->Id()));
        step->SetTradeReward(ConsumableAsset("Stone"));
        // With `_focusOnStart` off, a recorded "FocusTarget" does not come from the task's own
        // start setting. The tests rely on this when they expect none with the price held and one
        // after waiting for it.
        step->TradeInfo() = Info("Trade for stone", R"({"_arrowPositionY": 5, "_icon": "Icon_Stone", "_focusOnStart": false})");
        step->WaitInfo() = Info("Stone on its way");
        step->CollectInfo() = Info("Collect the stone", R"({"_arrowPositionY": 7, "_icon": "Icon_Collect", "_focusOnStart": false})");
        return step;
    }
    // Dereferences the saved trade whose result is Stone, so it is used only once Init or Start
    // has run.
    Persistence::TradePersistent& Entry() { return *post->GetTradePersistentByName("Stone"); }
    // TearDown runs before the fixture's destructor, so the post is cleared while the services
    // still exist. The check covers a test that never called MakeStep.
    void TearDown() override {
        if (post)
            post->Clear();
    }
    Buildings::TradeBuildingFlow* post = nullptr;
};

class TradeStartTest : public TradeStepTest, public ::testing::WithParamInterface<TradeCase> {};

// Resumes by the saved state of the trade, and an already made one-time trade ends at once.
TEST_P(TradeStartTest, TheStepResumesByTheSavedTrade) {
    const TradeCase& c = GetParam();
    auto* step = MakeStep(c.oneTimeDone);
    Give("Wood", c.wood);
    Init();
    // The order matters: Init comes first because Entry() needs the saved trade, and Start comes
    // after because the step chooses its first task from that state. Written after Start, the
    // state would test a live change and not a resume.
    Entry().SetState(c.saved);
    Entry().OneTimeComplete = c.oneTimeDone;
    Start(10);
    // A start is reported even when the trade is already made, so analytics still sees a matching
    // start and end.
    EXPECT_EQ(starts.size(), 1u);
    if (c.first.empty()) {
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_EQ(presenter->Count("Show Trade for stone"), 0);
        return;
    }
    EXPECT_EQ(LastShow(), "Show " + c.first);
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Indicators(), 1);
    EXPECT_EQ(presenter->Count("SetFocusProvider"), 0) << "the price is held: no gather";
    EXPECT_EQ(presenter->Count("FocusTarget"), 0) << "no extra focus";
    (void)step;
}

// The first two rows both hold Wood 2 with an Idle trade, so the one-time flag alone decides
// between ending and showing the task. The last two hold no Wood, which shows that a trade in Work
// or Done no longer asks for its price. Row names become part of the test names, so they keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, TradeStartTest,
                         ::testing::Values(TradeCase{"one_time_done_ends", true, 2, State::Idle, ""},
                                           TradeCase{"price_held_trade_task", false, 2, State::Idle, "Trade for stone"},
                                           TradeCase{"saved_work_waits", false, 0, State::Work, "Stone on its way"},
                                           TradeCase{"saved_done_collects", false, 0, State::Done, "Collect the stone"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradeStepTest, TheTradeRunsThroughWaitAndCollectWithOneArrowAtATime) {
    MakeStep();
    Give("Wood", 2);
    Start(10);
    ASSERT_EQ(LastShow(), "Show Trade for stone");
    // What the screen's trade does: the price goes and the timer runs.
    Give("Wood", -2);
    // No frame is stepped between taking the Wood and this change. An Idle trade with its price
    // missing would send the step back to gathering.
    Entry().SetState(State::Work);
    loop.Step(3);
    EXPECT_EQ(LastShow(), "Show Stone on its way");
    EXPECT_EQ(Arrows(), 1);
    Entry().SetState(State::Done);
    loop.Step(3);
    EXPECT_EQ(LastShow(), "Show Collect the stone");
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Indicators(), 1);
    EXPECT_TRUE(ends.empty());
    // Idle is also the state before a trade. Coming after Done it means the result was collected,
    // so the step ends and takes down its arrow and indicator.
    Entry().SetState(State::Idle);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(TradeStepTest, AMissingPriceIsGatheredThenTheBuildingIsFocusedAndLosingItGathersAgain) {
    auto* step = MakeStep();
    Start(10);
    EXPECT_EQ(LastShow(), "Show Gather Wood");
    EXPECT_TRUE(step->SubtaskIsWork()) << "the screen opens offers paid with the gathered result";
    EXPECT_EQ(presenter->LiveFocusClicks(), 1);
    EXPECT_EQ(Arrows(), 0);
    // One of the two Wood needed: the counter moves to 1 and the gather goes on. The second one
    // below completes the price.
    Give("Wood", 1);
    loop.Step(2);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 1");
    Give("Wood", 1);
    loop.Step(3);
    EXPECT_FALSE(step->SubtaskIsWork());
    EXPECT_EQ(presenter->LiveFocusClicks(), 0);
    EXPECT_EQ(LastShow(), "Show Trade for stone");
    EXPECT_EQ(presenter->Count("FocusTarget"), 1);
    EXPECT_EQ(Arrows(), 1);
    // Leaves Wood 1 against a price of 2 while the trade is still Idle, so the trade task gives
    // way to the gather and its arrow comes down.
    Give("Wood", -1);
    loop.Step(4);
    EXPECT_EQ(LastShow(), "Show Gather Wood") << "short again: the gather again";
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(TradeStepTest, WithoutGatherTheTaskWaitsForThePriceThenFocuses) {
    auto* step = MakeStep();
    // Must be set before Start. The trade task then shows at once even without Wood, but the focus
    // and the arrow are held back until the price is there.
    step->SetWaitGatherResources(false);
    Start(10);
    EXPECT_EQ(LastShow(), "Show Trade for stone");
    EXPECT_EQ(presenter->Count("SetFocusProvider"), 0);
    EXPECT_EQ(Arrows(), 0);
    Give("Wood", 2);
    loop.Step(3);
    EXPECT_EQ(presenter->Count("FocusTarget"), 1);
    EXPECT_EQ(Arrows(), 1);
}

TEST_F(TradeStepTest, ASkipMidGatherLeavesNoFocusSubscriptionAndNoWork) {
    auto* step = MakeStep();
    Start(10);
    // Proves there is a subscription to release; without it the zero expected after the skip would
    // pass even if nothing had been cleaned up.
    ASSERT_EQ(presenter->LiveFocusClicks(), 1);
    Skip();
    EXPECT_EQ(presenter->LiveFocusClicks(), 0) << "a later step's focus press must not run the gather's action";
    EXPECT_FALSE(step->SubtaskIsWork());
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TradeStepTest, ABuildingWithoutTheTradeFailsNamingStepBuildingAndConsumable) {
    auto* step = MakeStep();
    // Wood is in the catalogue, so the asset lookup succeeds, but the post only gives Stone. The
    // failure is therefore the missing trade and nothing earlier.
    step->SetTradeReward(ConsumableAsset("Wood"));
    // Created before Start so that the error logged while the step starts is captured.
    Tarnvale::Testing::LogCapture log;
    Start(10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "/Trade'")) << "the step's path";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'StonePost' has no saved trade for 'Wood'"));
    EXPECT_EQ(Arrows(), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
