/*
 * Drives the bring, gather and craft steps through a simulated level and checks their tasks,
 * counters, start and end events, arrows and indicators. A test creates the building or plot, adds
 * a step through one of the fixture's helpers, starts it, then changes stock or building state and
 * steps the loop so the step can react. Where a step must meet a state that is already there,
 * Start is replaced by Init, the change, world->Run and loop.Step, in that order. The counters
 * follow gains made while a step runs, unless it is told to use what exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/progression/dialogs/IDialogueFlowView.h"
#include "game/progression/steps/BringConsumablesUnlockTutorialStep.h"
#include "game/progression/steps/CollectConsumableTutorialStep.h"
#include "game/progression/steps/CraftSpecialTutorialStep.h"
#include "game/progression/steps/CraftTutorialStep.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using Buildings::CraftBuildingStates;
using Buildings::UnlockBuildingStates;

/// A talk point's dialog as the craft step reads it.
class FakeDialogView : public World::WorldObjectComponentBase, public DialogRequests::IDialogueFlowView {
public:
    bool completed = false;
    Buildings::CraftBuildingFlow* CraftBuildingFlow() const override { return nullptr; }
    bool IsFirstInteraction() const override { return false; }
    bool IsCompleted() const override { return completed; }
};

class GatherCraftStepsTest : public StepsFixture {
protected:
    // The plot must exist before this call, because the step refers to it by the id read here. The
    // goal travels in the JSON of the task info, not in a setter.
    BringConsumablesUnlockTutorialStep* BringStep(Buildings::UnlockBuildingFlow* plot, int amount, bool existing = false) {
        auto* step = AddStep<BringConsumablesUnlockTutorialStep>("Bring");
        step->SetConsumable(ConsumableAsset("Wood"));
        step->SetUnlockBuilding(Asset(*plot->Id()));
        step->Info() = Info("Bring", "{\"_maxAmountToCollect\": " + std::to_string(amount) + "}");
        step->SetUseExistingAmount(existing);
        step->Construct(Vibration());
        return step;
    }
    CollectConsumableTutorialStep* CollectStep(int amount, bool existing = false) {
        auto* step = AddStep<CollectConsumableTutorialStep>("Gather");
        step->SetConsumable(ConsumableAsset("Wood"));
        step->Info() = Info("Gather", "{\"_maxAmountToCollect\": " + std::to_string(amount) + "}");
        step->SetUseExistingAmount(existing);
        return step;
    }
    // K selects the plain or the special craft step. Both get two task infos: the produce task
    // carries the goal, the collect task has none of its own.
    template <typename K>
    K* CraftStep(int amount) {
        auto* step = AddStep<K>("Produce");
        step->SetConsumable(ConsumableAsset("Stone"));
        step->CraftInfo() = Info("Produce", "{\"_maxAmountToCollect\": " + std::to_string(amount) + "}");
        step->CollectInfo() = Info("Collect");
        return step;
    }
    /// Game time at the loop's 0.1 s a frame.
    void Wait(double seconds) { loop.Step(static_cast<int>(seconds * 10) + 3); }
    /// Units of Stone the player takes from a Done sawmill.
    void Take(Buildings::CraftBuildingFlow* craft) {
        // Two frames follow the collection, so the step has seen the raised stock before the
        // caller checks the counter.
        craft->Collect();
        loop.Step(2);
    }
};

// ---- Bring step -----------------------------------------------------------------------------

TEST_F(GatherCraftStepsTest, BringingToAnUnlockedPlotEndsWithoutTheStartEvent) {
    auto* gate = Plot("QuarryGate", "Gate");
    BringStep(gate, 10);
    Init();
    // Unlocked after Init but before the world runs, so the step finds the plot already open when
    // it is entered. It then ends with neither a start event nor a task.
    gate->ForceUnlock();
    world->Run();
    loop.Step(5);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Bring"), 0);
}

struct ExistingCase {
    const char* name;
    int max;
    int deposited;
    bool endsAtOnce;
};

// A fixture of its own, because TEST_P needs the parameter interface, which the plain tests of the
// base fixture do without.
class BringExistingTest : public GatherCraftStepsTest, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(BringExistingTest, EarlierDepositsEndTheStepAtTheSmallerOfMaxAndTheRowAmount) {
    const auto& c = GetParam();
    auto* gate = Plot("QuarryGate", "Gate");
    BringStep(gate, c.max, true);
    Init();
    Give("Wood", c.deposited);
    // The deposit lies before the run, so the step can learn of it only by looking at what the
    // plot already holds.
    gate->BringConsumables(0, c.deposited);
    world->Run();
    loop.Step(5);
    // Unlike on an unlocked plot, the start event is sent even when the deposits end the step at
    // once; just the task is left out.
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(ends.size(), c.endsAtOnce ? 1u : 0u);
    EXPECT_EQ(presenter->Count("Show Bring"), c.endsAtOnce ? 0 : 1);
}

// The threshold is the smaller of the two limits. With a max of 20, a deposit of 10 ends the step
// because the price row asks for no more; with a max of 6, a deposit of 5 is one short and the
// task is shown.
INSTANTIATE_TEST_SUITE_P(Kinds, BringExistingTest,
                         ::testing::Values(ExistingCase{"max_reached", 4, 4, true}, ExistingCase{"row_smaller_than_max", 20, 10, true},
                                           ExistingCase{"short_of_both", 6, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatherCraftStepsTest, BringCountsOnlyRisesSeenFromItsStartWithOnePulseAFrame) {
    auto* gate = Plot("QuarryGate", "Gate");
    BringStep(gate, 5);
    Init();
    Give("Wood", 10);
    // These 2 lie outside the count. The later 3 and 2 make the goal of 5, by which time the plot
    // has received 7.
    gate->BringConsumables(0, 2);
    world->Run();
    loop.Step(5);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 0") << "deposits before the start do not count";
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Indicators(), 1);
    // Taken after the start has settled, so the check below measures the pulses of this one
    // deposit: one for the rise of 3, not three.
    const int pulses = Pulses();
    gate->BringConsumables(0, 3);
    loop.Step(2);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 3") << "a rise of three in one frame counts all";
    EXPECT_EQ(Pulses(), pulses + 1);
    gate->BringConsumables(0, 2);
    loop.Step(5);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(GatherCraftStepsTest, ADebugSkipOfTheBringStepTakesItsArrowAndIndicatorDown) {
    auto* gate = Plot("QuarryGate", "Gate");
    BringStep(gate, 5);
    Start(5);
    // An assertion that stops the test: without an indicator up, the zero checks after the skip
    // would prove nothing.
    ASSERT_EQ(Indicators(), 1);
    Skip();
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(GatherCraftStepsTest, APriceWithoutTheConsumablesRowFailsNamingStepAndBuilding) {
    // The price lists Stone alone while the step asks for Wood, so there is no row to count. The
    // record is written before Plot creates the building that uses it.
    configs->records["StoneGate"] = nlohmann::json::parse(R"({"UnlockPrice": [{"Name": "Stone", "Amount": 3}]})");
    auto* gate = Plot("QuarryGate", "StoneGate");
    BringStep(gate, 5);
    // Created before the start, so that it is listening when the step reports the error.
    Tarnvale::Testing::LogCapture log;
    Start(5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the price of 'QuarryGate' has no row of 'Wood'"));
}

// ---- Collect step ---------------------------------------------------------------------------

TEST_F(GatherCraftStepsTest, GatheringCountsRisesOnlyAndEndsAtItsAmountWhateverTheStock) {
    auto* step = CollectStep(5);
    Start(5);
    EXPECT_EQ(LastShow(), "Show Gather");
    ASSERT_NE(step->Rewards(), nullptr);
    EXPECT_EQ((*step->Rewards())[0].Name, "Wood");
    // The reward entry repeats the step's own consumable and goal, not what has been gathered so
    // far.
    EXPECT_EQ((*step->Rewards())[0].Amount, 5);
    EXPECT_EQ(step->GetMissionType(), OneTimeResource::Consumable::MissionType::Collect);
    Give("Wood", 3);
    loop.Step(2);
    // The stock runs 3, 0, 1, 2 through this test while the counter runs 3, 3, 4, 5. The end
    // therefore depends on the sum of the rises and not on the amount held.
    Give("Wood", -3);
    loop.Step(2);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 3") << "spending never lowers the counter";
    Give("Wood", 1);
    loop.Step(2);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 4");
    EXPECT_TRUE(ends.empty());
    Give("Wood", 1);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u) << "the counter reached five with two in stock";
}

TEST_F(GatherCraftStepsTest, ExistingStockStartsTheCounterOrEndsTheStep) {
    Give("Wood", 3);
    // With existing stock used, the 3 units given before the start open the counter at 3, and 2
    // more reach the goal of 5.
    CollectStep(5, true);
    Start(5);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 3");
    Give("Wood", 2);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(GatherCraftStepsTest, APlotInProgressEndsTheGatherAfterItsStartEventWithoutATask) {
    auto* plot = Plot("SawmillPlot", "Plot");
    auto* step = CollectStep(5);
    step->SetUnlockWorld(Asset(*plot->Id()));
    Init();
    // Set between Init and the run, so the plot is already in progress when the step is entered.
    // The step still sends its start event but ends before showing a task.
    plot->SetState(UnlockBuildingStates::Progress);
    world->Run();
    loop.Step(5);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Gather"), 0);
}

TEST_F(GatherCraftStepsTest, AGoalThatMovesOnEndsTheGatherEarly) {
    auto* plot = Plot("SawmillPlot", "Plot");
    // The goal of 50 is far above the 5 units given below, so the end of this step can come only
    // from the plot.
    auto* step = CollectStep(50);
    step->SetSkipFlowInProgress(Asset(*plot->Id()));
    Start(5);
    Give("Wood", 5);
    plot->BringConsumables(0, 5);
    // Depositing alone does not end the step; it ends once the price is completed.
    loop.Step(2);
    EXPECT_TRUE(ends.empty());
    plot->CompletePrice();
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(GatherCraftStepsTest, AMissingOfferMarkerIsLoggedAndTheOfferStandsAtThePlayer) {
    auto* step = CollectStep(5);
    // The id is freshly generated and belongs to no object, so the lookup of the marker must fail.
    step->SetCollectOneTimeResource({Asset(*World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid())), true, false, 0});
    Tarnvale::Testing::LogCapture log;
    Start(5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Gather target resource with id"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not found, used player position instead"));
    // No target position is reported in this case: the flag is false and the vector stays zero.
    EXPECT_FALSE(step->Position().first);
    EXPECT_EQ(step->Position().second, glm::vec3(0.0f));
}

// ---- Craft steps ----------------------------------------------------------------------------

TEST_F(GatherCraftStepsTest, TheCraftStepFollowsIdleWorkDoneIdleCountingTakenUnits) {
    auto* sawmill = Sawmill();
    auto* step = CraftStep<CraftTutorialStep>(2);
    Start(5);
    EXPECT_EQ(LastShow(), "Show Produce");
    ASSERT_NE(step->Rewards(), nullptr);
    // The craft step's reward names Wood, which the test supplies for crafting, although the
    // counter follows Stone.
    EXPECT_EQ((*step->Rewards())[0].Name, "Wood");
    EXPECT_TRUE(step->Position().first);
    // Two rounds for a goal of 2. Each crafts one unit, sees the collect task once the sawmill is
    // Done, and raises the counter by one only when the unit is taken.
    for (int unit = 1; unit <= 2; ++unit) {
        Give("Wood", 4);
        Wait(2.5);
        ASSERT_TRUE(sawmill->TryStartCraft());
        Wait(31);
        EXPECT_EQ(sawmill->GetState(), CraftBuildingStates::Done);
        EXPECT_EQ(LastShow(), "Show Collect");
        EXPECT_EQ(Indicators(), 0) << "the indicator goes at the first collect phase";
        Take(sawmill);
        EXPECT_EQ(LastCount(), "SetCollectedAmount " + std::to_string(unit));
    }
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(GatherCraftStepsTest, EnteredAtDoneTheCraftStepWaitsWithoutTheCollectTaskAndCountsNothing) {
    auto* sawmill = Sawmill();
    CraftStep<CraftTutorialStep>(2);
    Init();
    // The building is Done before the step is entered, so its finished units come from earlier
    // work. Taking them leaves the counter at 0 and the step open.
    sawmill->SetState(CraftBuildingStates::Done);
    world->Run();
    loop.Step(10);
    EXPECT_EQ(presenter->Count("Show Collect"), 0);
    Take(sawmill);
    EXPECT_EQ(LastCount(), "SetCollectedAmount 0") << "units made before the step are not its own";
    EXPECT_TRUE(ends.empty());
}

TEST_F(GatherCraftStepsTest, ACompletedTalkPointEndsTheCraftStep) {
    auto* sawmill = Sawmill();
    auto* npc = root->CreateChild("Warden");
    auto* provider = npc->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* npcFlow = npc->AddComponent<World::WorldObjectFlow>();
    // The talk point needs an id and a flow holding it, because the step is pointed to it by id
    // further down.
    npcFlow->SetIdProvider(provider);
    auto* dialog = npc->AddComponent<FakeDialogView>();
    auto* step = CraftStep<CraftTutorialStep>(2);
    step->SetUnlockWorld(Asset(*provider->Id()));
    Start(5);
    EXPECT_EQ(LastShow(), "Show Produce");
    // Set while the produce task is up. The step does not end on it during the work or at Done,
    // but after the unit is taken, at 1 of 2.
    dialog->completed = true;
    Give("Wood", 4);
    Wait(2.5);
    ASSERT_TRUE(sawmill->TryStartCraft());
    Wait(31);
    EXPECT_TRUE(ends.empty()) << "the dialog is read at the next pass";
    Take(sawmill);
    EXPECT_EQ(ends.size(), 1u) << "one plank of two, the dialog done";
}

TEST_F(GatherCraftStepsTest, TheSpecialFormShowsCollectWhileABatchStillWorks) {
    // Ten seconds a unit makes a batch of two last twenty, which leaves a window after Wait(11)
    // with one unit made and one still in work. The plain step's test sees the collect task only
    // at Done.
    configs->records["Sawmill"]["CraftDuration"] = 10;
    auto* sawmill = Sawmill();
    CraftStep<CraftSpecialTutorialStep>(4);
    Start(5);
    EXPECT_EQ(LastShow(), "Show Produce");
    Give("Wood", 8);
    sawmill->SetCraftAmount(2);
    ASSERT_TRUE(sawmill->TryStartCraft());
    Wait(11);
    EXPECT_EQ(sawmill->GetState(), CraftBuildingStates::Work) << "one of two units made";
    EXPECT_EQ(LastShow(), "Show Collect");
    Wait(10);
    Take(sawmill);
    EXPECT_EQ(LastShow(), "Show Produce") << "back to the craft task once the stock rose";
    EXPECT_EQ(LastCount(), "SetCollectedAmount 2");
    // Stone given directly counts like Stone taken from the sawmill: 2 + 2 reaches the goal of 4
    // without another batch.
    Give("Stone", 2);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(GatherCraftStepsTest, TheCraftStepsDebugUndoLowersTheStockFlooredAtZero) {
    Sawmill();
    auto* step = CraftStep<CraftTutorialStep>(2);
    Give("Stone", 3);
    Start(5);
    // Each undo takes off 2, as many as the step asks for: 3 becomes 1, and 1 becomes 0 rather
    // than -1.
    step->CheatUndo({});
    EXPECT_EQ(Amount("Stone"), 1);
    step->CheatUndo({});
    EXPECT_EQ(Amount("Stone"), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
