/*
 * Drives a DialogueTutorialStep from the talk with an NPC, through an optional request made at a
 * workbench, to the NPC's completion. The tests play the player's part: they write the saved
 * dialogue flags, hand over wood, start the craft and collect the result. After a few frames they
 * compare the presenter's last call, the arrows and indicators, and the recorded start and end
 * events. The step has to be added before the level starts, and the helpers for crafting and
 * collecting expect a step that is already in its request phase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/core/ids/Guid.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/progression/dialogs/CraftBuildingDialogInteractable.h"
#include "game/progression/dialogs/DialogFlow.h"
#include "game/progression/dialogs/DialogFlowView.h"
#include "game/progression/dialogs/DialogView.h"
#include "game/progression/steps/DialogueTutorialStep.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using Buildings::CraftBuildingStates;

/// The Warden's talk point over the fixture's Sawmill (Wood 4 -> Stone 1, 30 s): the step asks
/// for Stone made there. The test writes the point's saved flags where the player would set them.
class DialogueStepTest : public StepsFixture {
protected:
    DialogueStepTest() {
        // The key must equal the id given to the ConfigIdProvider below, which is how the view is
        // tied to this record.
        configs->records["Dialog_Warden"] =
            nlohmann::json::parse(R"({"Title": "Warden", "Primary": [{"UserId": 1, "Text": "Halt."}]})");
        sawmill = Sawmill();
        Engine::GameObject* npc = root->CreateChild("Warden");
        auto* provider = npc->AddComponent<World::WorldObjectIdProvider>();
        // One id links everything about the NPC: the provider, the dialogue flow, the asset handed
        // to the step and the saved flags all use it.
        npcId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        provider->SetId(npcId);
        auto* dialogFlow = npc->AddComponent<DialogRequests::DialogFlow>();
        dialogFlow->SetIdProvider(provider);
        dialogFlow->SetDialogIds({npcId});
        auto* config = npc->AddComponent<World::ConfigIdProvider>();
        config->SetId("Dialog_Warden");
        auto* view = npc->AddComponent<DialogRequests::DialogView>();
        view->SetConfigIdProvider(config);
        view->SetIcons({"Icon_Player", "Icon_Warden"});
        // The talk zone hangs under the sawmill, not under the NPC; DialogFlowView receives both
        // the building and the zone.
        auto* zone = sawmill->GetGameObject()->CreateChild("Point")->AddComponent<DialogRequests::CraftBuildingDialogInteractable>();
        npc->AddComponent<DialogRequests::DialogFlowView>()->SetParts(sawmill, zone, sawmill->GetGameObject()->CreateChild("Lines"),
                                                                      view);
    }

    DialogueTutorialStep* TalkStep(bool request, int amount = 1, bool existing = false) {
        auto* step = AddStep<DialogueTutorialStep>("Talk");
        step->SetDialogue(Asset(*npcId));
        step->Info() = Info("Talk");
        // The consumable is what separates the two kinds of step. Without it the step ends at the
        // talk, although the three infos for the request are still filled in.
        if (request)
            step->SetConsumable(ConsumableAsset("Stone"));
        // The amount goes into the info's JSON, so 2 becomes {"_maxAmountToCollect": 2}. The
        // titles given here come back from LastShow, as in "Show Produce".
        step->CraftInfo() = Info("Produce", "{\"_maxAmountToCollect\": " + std::to_string(amount) + "}");
        step->WaitInfo() = Info("Wait");
        step->CollectInfo() = Info("Collect");
        step->SetUseExistingAmount(existing);
        return step;
    }

    Persistence::DialogPersistentComponent& Flags() {
        // The component is created on first use, so a test may set flags before the step has
        // started, as the restart test does.
        return *Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DialogPersistentComponent>(*level, *npcId);
    }
    void Talk() {
        Flags().FirstInteraction = true;
        // The flag is plain saved data; the step gets three frames to notice it and react.
        loop.Step(3);
    }
    void Complete() {
        Flags().IsCompleted = true;
        loop.Step(3);
    }
    /// Game time at the loop's 0.1 s a frame.
    void Wait(double seconds) { loop.Step(static_cast<int>(seconds * 10) + 3); }
    /// Wood for one unit, the craft started and made.
    void MakeOne() {
        Give("Wood", 4);
        Wait(2.5);
        // A failed ASSERT leaves just this helper, and the calling test carries on. The wait
        // before it is 2.5 * 10 + 3 = 28 frames.
        ASSERT_TRUE(sawmill->TryStartCraft());
        loop.Step(2);
        // Holds only with a request whose talk is over, so Talk must come before MakeOne.
        EXPECT_EQ(LastShow(), "Show Wait");
        // 31 * 10 + 3 = 313 frames, or 31.3 s of game time, which is past the 30 s the craft
        // takes.
        Wait(31);
        ASSERT_EQ(sawmill->GetState(), CraftBuildingStates::Done);
    }
    void Take() {
        // Expects a finished craft, so MakeOne comes first.
        sawmill->Collect();
        loop.Step(2);
    }

    Buildings::CraftBuildingFlow* sawmill = nullptr;
    std::shared_ptr<World::WorldObjectId> npcId;
};

TEST_F(DialogueStepTest, WithoutARequestTheStepEndsOnceTheNpcIsTalkedTo) {
    TalkStep(false);
    Start(5);
    EXPECT_EQ(LastShow(), "Show Talk");
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Indicators(), 1);
    // Ten idle frames show that the step does not end by itself before the talk.
    loop.Step(10);
    EXPECT_TRUE(ends.empty());
    Talk();
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(DialogueStepTest, TheRequestFollowsTheWorkbenchAndEndsWithTheNpcsCompletion) {
    TalkStep(true);
    Start(5);
    Talk();
    EXPECT_EQ(LastShow(), "Show Produce");
    EXPECT_EQ(LastCount(), "SetCollectedAmount 0");
    MakeOne();
    EXPECT_EQ(LastShow(), "Show Collect");
    EXPECT_EQ(Indicators(), 0) << "the indicator goes at the collection";
    Take();
    EXPECT_EQ(LastCount(), "SetCollectedAmount 1");
    // The count has reached 1 of 1, yet the step must stay open: the collected amount alone does
    // not end it, the NPC's saved completion does.
    loop.Step(10);
    EXPECT_TRUE(ends.empty()) << "the NPC has not counted its request yet";
    EXPECT_EQ(Arrows(), 1);
    Complete();
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(DialogueStepTest, ARestartAfterTheTalkGoesStraightToTheRequest) {
    // Set before the level starts, as a save from an earlier session would have it.
    Flags().FirstInteraction = true;
    TalkStep(true);
    Start(5);
    EXPECT_EQ(presenter->Count("Show Talk"), 1) << "the talk task shows for the one frame of its wait";
    EXPECT_EQ(LastShow(), "Show Produce");
}

struct StockCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    bool existing;
    bool endsBeforeTheTalk;
};

class DialogueStockTest : public DialogueStepTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(DialogueStockTest, StockHeldAtTheStartEndsTheStepOnlyWhenExistingUnitsCount) {
    const StockCase& c = GetParam();
    Give("Stone", 1);
    TalkStep(true, 1, c.existing);
    Start(5);
    ASSERT_EQ(starts.size(), 1u) << "the start event goes out either way";
    // One Stone is held and one is asked for. With existing units counted the step is over before
    // the talk task is shown; otherwise it goes on to the talk.
    EXPECT_EQ(ends.size(), c.endsBeforeTheTalk ? 1u : 0u);
    if (c.endsBeforeTheTalk) {
        EXPECT_EQ(presenter->Count("Show Talk"), 0);
        return;
    }
    Talk();
    // The held Stone shows in the count even when existing units do not end the step, so that
    // setting decides the early end and not the number displayed.
    EXPECT_EQ(LastCount(), "SetCollectedAmount 1");
    loop.Step(10);
    EXPECT_TRUE(ends.empty()) << "enough in stock still waits for the NPC";
    Complete();
    EXPECT_EQ(ends.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stock, DialogueStockTest,
                         ::testing::Values(StockCase{"existing_counts", true, true}, StockCase{"made_for_the_npc", false, false}),
                         [](const ::testing::TestParamInfo<StockCase>& info) { return info.param.name; });

TEST_F(DialogueStepTest, ABuildingAlreadyDoneIsWaitedOutFrameByFrameWithoutTheCollectTask) {
    TalkStep(true, 2);
    Init();
    // Init and Run are called separately here because the building has to be Done before the level
    // runs.
    sawmill->SetState(CraftBuildingStates::Done);
    world->Run();
    loop.Step(5);
    Talk();
    // The step must yield a frame on every pass while it waits; a loop without a yield would never
    // return from this call.
    loop.Step(10);
    EXPECT_EQ(presenter->Count("Show Collect"), 0);
    EXPECT_EQ(LastShow(), "Show Produce");
    EXPECT_TRUE(ends.empty());
}

TEST_F(DialogueStepTest, ARequestCompletedAnotherWayEndsTheLoopAtItsNextPass) {
    TalkStep(true, 2);
    Start(5);
    Talk();
    MakeOne();
    // Set while the step waits for the collection, so the flag is seen after Take and not before.
    Flags().IsCompleted = true;
    loop.Step(3);
    EXPECT_TRUE(ends.empty()) << "the collection is waited out first";
    Take();
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u) << "one unit of two, the NPC done";
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(DialogueStepTest, AnObjectWithoutADialogPointFailsTheStep) {
    auto* other = root->CreateChild("Stranger");
    auto* provider = other->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    // The object has an id and a flow but no DialogFlowView, so what fails is the lookup of the
    // view and not that of the object.
    other->AddComponent<World::WorldObjectFlow>()->SetIdProvider(provider);
    auto* step = TalkStep(false);
    // Replaces the Warden's id that TalkStep has just set.
    step->SetDialogue(Asset(*provider->Id()));
    Tarnvale::Testing::LogCapture log;
    Start(5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "dialogFlowView not found"));
    EXPECT_TRUE(ends.empty());
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
