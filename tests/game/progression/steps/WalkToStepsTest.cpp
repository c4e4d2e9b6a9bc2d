// The walk-to and mystery steps over hand-built targets, a player agent and dialogs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/progression/IDialogFlowView.h"
#include "game/progression/steps/MoveInteractableStep.h"
#include "game/progression/steps/MysteryTutorialStep.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/AllocationCounter.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

/// The player's interaction agent as interactables accept it.
class FakeAgent : public Engine::Component, public Interaction::IInteractAgent, public Interaction::IPlayerInteractAgent {
public:
    // Fixed answers are enough, since the tests use the agent only as the argument of
    // EnterInteract.
    bool IsMoving() const override { return false; }
    Engine::Transform* ConsumablesOutAnchor() const override { return nullptr; }
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }
};

// Hide sets a flag that nothing here clears and also switches off the view's own object, so a test
// can check the lasting mark and the visible effect separately.
class RecordingDialogView : public Engine::Component, public IDialogFlowView {
public:
    void Hide() override {
        deactive = true;
        GetGameObject()->SetActive(false);
    }
    bool IsDeactive() const override { return deactive; }
    bool deactive = false;
};

class WalkToStepsTest : public StepsFixture {
protected:
    // Puts the agent on the player's own object, because the walk-to step has to recognise the
    // player among agents. Only direct children of the root are searched, and `agent` stays null
    // if none of them carries a FakePlayer.
    WalkToStepsTest() {
        Engine::Transform* children = root->GetTransform();
        for (int i = 0; i < children->ChildCount(); ++i)
            if (auto* player = children->GetChild(i)->GetGameObject()->GetComponent<FakePlayer>())
                agent = player->GetGameObject()->AddComponent<FakeAgent>();
    }

    // Makes a world object with a fresh id. The interactable goes on a child named "Point", which
    // is the object's first child; PointOf depends on that.
    World::WorldObjectFlow* Place(const std::string& name, glm::vec3 position, bool interactable) {
        auto* object = root->CreateChild(name);
        object->GetTransform()->SetLocalPosition(position);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        // Inside this method the local name hides the fixture's runner, which is also called
        // `flow`.
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        if (interactable)
            object->CreateChild("Point")->AddComponent<Interaction::SimpleInteractable>();
        return flow;
    }
    // Valid only for objects placed with `interactable` true, since otherwise there is no first
    // child to read. A child added ahead of "Point" would break it.
    static Interaction::SimpleInteractable* PointOf(World::WorldObjectFlow* flow) {
        return flow->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Interaction::SimpleInteractable>();
    }
    MoveInteractableStep* WalkStep(World::WorldObjectFlow* target, float endDelay = 0.0f) {
        auto* step = AddStep<MoveInteractableStep>("GoTo");
        // Comes on top of the shared Construct that AddStep has already called: this kind takes
        // the consumables service through an overload of its own.
        step->Construct(consumables);
        step->SetWorldObject(Asset(*target->Id()));
        step->SetEndDelay(endDelay);
        step->Info() = Info("Go to the garage");
        return step;
    }
    /// Another agent that interactables accept (a cinematic actor).
    FakeAgent* OtherAgent() { return root->CreateChild("Actor")->AddComponent<FakeAgent>(); }
    // An arrow may sit on the object itself or on its interactable, so a target counts when it is
    // the object's transform or a direct child of it.
    bool ArrowOn(World::WorldObjectFlow* flow) const {
        for (const auto* target : highlight->live)
            if (target == flow->GetTransform() || target->Parent() == flow->GetTransform())
                return true;
        return false;
    }

    FakeAgent* agent = nullptr;
};

// ---- Arrival by distance ----------------------------------------------------------------------

struct DistanceRow {
    std::string name;
    glm::vec3 target;
    bool arrived;
};

class WalkToDistanceTest : public WalkToStepsTest, public ::testing::WithParamInterface<DistanceRow> {};

TEST_P(WalkToDistanceTest, ThePlayerHasArrivedOnlyStrictlyWithinTheDistanceHeightIncluded) {
    const DistanceRow& row = GetParam();
    // Placed without an interactable, which leaves distance as the way to arrive.
    auto* marker = Place("RoadOutMarker", row.target, false);
    WalkStep(marker);
    Start(5);
    // With a single step added, the saved position moves from 0 to 1 when that step completes.
    EXPECT_EQ(Saved().first, row.arrived ? 1 : 0);
    EXPECT_EQ(ends.size(), row.arrived ? 1u : 0u);
}

// The rows pin the limit at 5 units from a player at the origin. Across 3 and up 3.98 gives about
// 4.98 and arrives, while 3 and 4 give exactly 5 and do not. Leaving height out would make that
// last row 3 and let it pass, and a "less or equal" test would let both rows at 5 through.
INSTANTIATE_TEST_SUITE_P(WalkTo, WalkToDistanceTest,
                         ::testing::Values(DistanceRow{"within_by_height", {0.0f, 4.99f, 0.0f}, true},
                                           DistanceRow{"within_across_and_up", {3.0f, 3.98f, 0.0f}, true},
                                           DistanceRow{"exactly_at_the_distance", {5.0f, 0.0f, 0.0f}, false},
                                           DistanceRow{"three_across_four_below", {3.0f, 4.0f, 0.0f}, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WalkToStepsTest, WithAnInteractableOnlyThePlayersEnterCountsUnlessDistanceOnly) {
    // At 1 unit the garage is well inside the arrival distance, so a step that still went by
    // distance would finish at once and fail the first check.
    auto* garage = Place("Garage", {1.0f, 0.0f, 0.0f}, true);
    WalkStep(garage);
    Start(5);
    EXPECT_EQ(Saved().first, 0) << "standing 1 unit away is not enough";
    // The actor's agent has the same class as the player's, so the step has to tell them apart by
    // identity and not by the interfaces they offer.
    PointOf(garage)->EnterInteract(*OtherAgent());
    loop.Step(3);
    EXPECT_EQ(Saved().first, 0) << "another agent's enter does not count";
    PointOf(garage)->EnterInteract(*agent);
    loop.Step(3);
    EXPECT_EQ(Saved().first, 1);
}

TEST_F(WalkToStepsTest, DistanceOnlyIgnoresTheInteractable) {
    auto* garage = Place("Garage", {1.0f, 0.0f, 0.0f}, true);
    // The same garage at the same spot as in the test above, so the flag alone turns standing
    // nearby into an arrival. It has to be set before Start.
    WalkStep(garage)->SetOnlyDistance(true);
    Start(5);
    EXPECT_EQ(Saved().first, 1);
}

TEST_F(WalkToStepsTest, ABuildingUnlockedFarAwayDropsTheIndicatorAtOnceAndTheArrowAfterTheDelay) {
    // At 40 units the player cannot arrive by distance, and nobody enters the interactable, so the
    // unlocked plot is what ends the step.
    auto* garage = Place("Garage", {40.0f, 0.0f, 0.0f}, true);
    auto* plot = Plot("SawmillPlot", "Free");
    WalkStep(garage, 1.0f)->SetUnlockWorld(Asset(*plot->Id()));
    Start(5);
    EXPECT_EQ(Indicators(), 1);
    EXPECT_TRUE(ArrowOn(garage)) << "the arrow sits on the interactable";
    EXPECT_EQ(presenter->Count("Show Go to the garage"), 1);
    {
        Tarnvale::Testing::AllocationCounter counter;
        // The five frames of Start have already paid for the one-time setup, so these ten measure
        // the waiting step alone.
        loop.Step(10);
        // The count means something only where allocation counting is active; elsewhere the check
        // is left out and the frames still run.
        if (Tarnvale::Testing::AllocationCounter::IsCounting()) {
            EXPECT_EQ(counter.Count(), 0u) << "the per-frame tests allocate nothing";
        }
    }
    // Sets the state directly, so no price is paid and the player never goes near the plot.
    plot->SetState(Buildings::UnlockBuildingStates::Unlocked);
    loop.Step(2);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Arrows(), 1) << "held through the end delay";
    // The end delay is 1 s: it is still running 2 frames after the unlock and has passed after 13.
    // The step is saved as complete only once the arrow is gone.
    loop.Step(11);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Saved().first, 1);
}

TEST_F(WalkToStepsTest, ACraftConsumableOwnedAtTheStartSendsStartAndEndOnly) {
    auto* garage = Place("Garage", {40.0f, 0.0f, 0.0f}, true);
    // Owned before Start, so the goal of the walk is already met. The runner still reports one
    // start and one end, but no task is shown and no arrow is ever raised, even for a moment.
    consumables->ChangeAmount(*consumables->Data().GetData("Stone")->Id(), 1, Consumables::TransactionSource("", ""));
    WalkStep(garage)->SetCraftConsumable(ConsumableAsset("Stone"));
    Start(5);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Go to the garage"), 0);
    EXPECT_EQ(highlight->shown, 0);
}

// ---- The mystery step -------------------------------------------------------------------------

class MysteryStepTest : public WalkToStepsTest {
protected:
    void MakeMystery() {
        // The hermit is what gets hidden and the shrine is what triggers it. Both have an
        // interactable, so the step must listen to the one named by SetInteractable.
        hermit = Place("Hermit", {-10.0f, 0.0f, 11.0f}, true);
        // Added to the hermit's own object, so hiding the dialog also deactivates the hermit.
        view = hermit->GetGameObject()->AddComponent<RecordingDialogView>();
        shrine = Place("OldShrine", {-12.0f, 0.0f, 4.0f}, true);
        auto* step = AddStep<MysteryTutorialStep>("Hermit");
        step->SetDeactive(Asset(*hermit->Id()));
        step->SetInteractable(Asset(*shrine->Id()));
        step->Info() = Info("Visit the hermit");
    }

    World::WorldObjectFlow* hermit = nullptr;
    World::WorldObjectFlow* shrine = nullptr;
    RecordingDialogView* view = nullptr;
};

TEST_F(MysteryStepTest, ReachingTheShrineHidesTheDialogForGoodThenHoldsTheCameraOnIt) {
    MakeMystery();
    Start(5);
    EXPECT_EQ(presenter->Count("Show Visit the hermit"), 1);
    EXPECT_EQ(Arrows(), 0) << "no arrow, no indicator";
    EXPECT_EQ(Indicators(), 0);
    // Unlike the walk-to step, this one accepts an agent other than the player's.
    PointOf(shrine)->EnterInteract(*OtherAgent());
    // Checked before the loop is stepped: the dialog is hidden and the focus requested within the
    // enter call itself. The frames stepped later only let the awaited focus finish and the step
    // complete.
    EXPECT_TRUE(view->IsDeactive()) << "the first agent that enters, whoever it is";
    EXPECT_FALSE(hermit->GetGameObject()->ActiveSelf());
    EXPECT_EQ(presenter->Count("FocusTargetAsync"), 1) << "the awaited 1 s focus on the dialog";
    loop.Step(3);
    EXPECT_EQ(Saved().first, 1);
}

TEST_F(MysteryStepTest, CancelledBeforeTheShrineLeavesTheDialogAsItWas) {
    MakeMystery();
    Start(5);
    // Nobody has entered the shrine yet, so the skip ends the wait. Both the flag and the active
    // state are checked, because Hide changes the two together.
    Skip();
    EXPECT_FALSE(view->IsDeactive());
    EXPECT_TRUE(hermit->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
