/*
 * Checks the tutorial steps that involve expeditions: leading the player to survivors, sending one
 * to the car, naming a target and picking up an item. The tests build survivors, plots and markers
 * in the fixture's level, attach their ids to a step as assets, start the level and step its loop.
 * They then change the world or the stock and watch the arrows, the presenter's calls and the
 * start and end events. Rescue exists in two forms here, as a saved flag written before the start
 * and as a live unlock during the run, and the steps have to cope with both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/progression/steps/ExpeditionTargetTutorialStep.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/progression/steps/SurvivorsTutorialSteps.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using Combat::SurvivorFlow;

class ExpeditionStepKindsTest : public StepsFixture {
protected:
    // MakeSurvivor gives its config provider this same key.
    ExpeditionStepKindsTest() { configs->records["Survivor"] = nlohmann::json::parse(R"({"StartText": "Help!"})"); }

    /// A survivor with a new id, not yet added: the registry takes it when the test says.
    SurvivorFlow* MakeSurvivor(const std::string& name, float x) {
        auto* object = root->CreateChild(name);
        object->GetTransform()->SetLocalPosition({x, 0.0f, 0.0f});
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        // A fresh id per call keeps the survivors apart in the save and in the registry, even
        // though they share one config record.
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("Survivor");
        auto* survivor = object->AddComponent<SurvivorFlow>();
        survivor->SetIdProvider(provider);
        survivor->SetConfigIdProvider(config);
        // Added by hand after the start: a survivor's own run needs its view, which the steps never read.
        object->SetActive(false);
        return survivor;
    }
    void Add(SurvivorFlow* survivor) {
        // Undoes the SetActive(false) of MakeSurvivor before the registry takes the object.
        survivor->GetGameObject()->SetActive(true);
        world->AddObject(*survivor);
    }
    void SaveRescued(SurvivorFlow* survivor) {
        // Writes to the save under the survivor's id and leaves the live object alone, so it also
        // works for a survivor that is never added. A rescue during the run is done with
        // SetUnlocked instead.
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::SurvivorPersistentComponent>(*level, *survivor->Id())
            ->IsUnlocked = true;
    }
    static std::vector<std::shared_ptr<World::WorldObjectIdAsset>> Assets(const std::vector<SurvivorFlow*>& survivors) {
        std::vector<std::shared_ptr<World::WorldObjectIdAsset>> assets;
        // Keeps the order of the survivors, which matters because the step leads to them in list
        // order.
        for (auto* survivor : survivors)
            assets.push_back(Asset(*survivor->Id()));
        return assets;
    }
    // Looks up one object among the arrows shown now. The highlight's shown counter is different:
    // it keeps growing, and reads 2 after two arrows have come and gone.
    bool ArrowOn(World::WorldObjectFlow* flow) const { return highlight->live.count(flow->GetTransform()) != 0; }
};

// ---- Survivors -----------------------------------------------------------------------------

struct NothingToRescueCase {
    const char* name;
    // How many survivors are created and listed in the step. savedRescued must not exceed it, as
    // the test uses it to index the same vector.
    int listed;
    /// The survivors whose rescue is saved before the start.
    int savedRescued;
    /// A rescued survivor clears itself when its level runs: it may be gone from the registry.
    bool rescuedInRegistry;
};

class SurvivorsNothingToDoTest : public ExpeditionStepKindsTest, public ::testing::WithParamInterface<NothingToRescueCase> {};

// In the case rescued_and_cleared the survivor is saved as rescued but never added, so the step
// has to decide from the save; waiting for the registry would keep it from ending.
TEST_P(SurvivorsNothingToDoTest, StartAndEndFollowEachOtherWithNoScreen) {
    const auto& c = GetParam();
    std::vector<SurvivorFlow*> survivors;
    for (int i = 0; i < c.listed; ++i)
        survivors.push_back(MakeSurvivor("Survivor_" + std::to_string(i), 2.0f * static_cast<float>(i)));
    for (int i = 0; i < c.savedRescued; ++i)
        SaveRescued(survivors[static_cast<size_t>(i)]);
    auto* step = AddStep<SurvivorsTutorialStep>("Survivors");
    step->SetSurvivors(Assets(survivors));
    step->Info() = Info("Find the mechanic");
    Init();
    // Has to happen between Init and Run so that the survivors are in the registry when the step
    // begins.
    if (c.rescuedInRegistry)
        for (auto* survivor : survivors)
            Add(survivor);
    world->Run();
    loop.Step(5);
    // Both events are expected even though there is nothing to do and nothing is shown.
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Find the mechanic"), 0);
    EXPECT_EQ(highlight->shown, 0);
    EXPECT_EQ(Saved().first, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurvivorsNothingToDoTest,
                         ::testing::Values(NothingToRescueCase{"empty_list", 0, 0, true},
                                           NothingToRescueCase{"all_rescued", 2, 2, true},
                                           NothingToRescueCase{"rescued_and_cleared", 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExpeditionStepKindsTest, SurvivorsAreLedToInListOrderSkippingOneRescuedBefore) {
    auto* first = MakeSurvivor("Mechanic", 2.0f);
    auto* second = MakeSurvivor("Scout", 4.0f);
    auto* third = MakeSurvivor("Hermit", 6.0f);
    // Saved before the start, so the expected route is first, then third.
    SaveRescued(second);
    auto* step = AddStep<SurvivorsTutorialStep>("Survivors");
    step->SetSurvivors(Assets({first, second, third}));
    step->Info() = Info("Find the survivors", R"({"_focusOnStart": true})");
    // None of the three has been added yet, which is what keeps the step waiting and its screen
    // hidden.
    Start(5);
    EXPECT_EQ(presenter->Count("Show Find the survivors"), 0) << "it waits for the listed survivors to be there";
    Add(first);
    Add(second);
    Add(third);
    loop.Step(5);
    EXPECT_EQ(presenter->Count("Show Find the survivors"), 1);
    // The focus on start happens once, while SetFocusTarget is counted again for the next survivor
    // and reaches 2 below.
    EXPECT_EQ(presenter->Count("FocusTarget"), 1);
    EXPECT_TRUE(ArrowOn(first));
    EXPECT_EQ(Arrows(), 1);

    first->SetUnlocked();
    loop.Step(3);
    EXPECT_TRUE(ArrowOn(third)) << "the rescued second is passed over";
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(presenter->Count("SetFocusTarget"), 2);
    EXPECT_TRUE(ends.empty());

    third->SetUnlocked();
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
    // Two arrows in total, for the first and the third; a visit to the second would make it 3.
    EXPECT_EQ(highlight->shown, 2);
}

TEST_F(ExpeditionStepKindsTest, TheCarStepEndsAtOnceForARescuedSurvivorElseHoldsUntilTheLevelStops) {
    auto* scout = MakeSurvivor("Scout", 4.0f);
    // The scout is never added to the level, so the saved flag is enough to end its step.
    SaveRescued(scout);
    auto* car = Marker("Car", 8.0f);
    auto* done = AddStep<SurvivorsInExpeditionTutorialStep>("Done");
    done->SetSurvivor(Asset(*scout->Id()));
    done->SetExpeditionCar(Asset(*car->Id()));
    done->Info() = Info("Back to the car");
    auto* other = MakeSurvivor("Other", 2.0f);
    auto* hold = AddStep<SurvivorsInExpeditionTutorialStep>("Hold");
    hold->SetSurvivor(Asset(*other->Id()));
    hold->SetExpeditionCar(Asset(*car->Id()));
    hold->Info() = Info("Take them to the car");
    Start(5);
    // The survivor of the second step arrives after the start, and its screen is expected within
    // the next 5 frames.
    Add(other);
    loop.Step(5);
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(ends.size(), 1u) << "the rescued scout's step ends with its end event";
    EXPECT_EQ(presenter->Count("Show Back to the car"), 0);
    EXPECT_EQ(presenter->Count("Show Take them to the car"), 1);
    EXPECT_TRUE(ArrowOn(car));

    // The saved flag of a survivor ends the step at its start, but an unlock during the step must
    // not, so the arrow stays on the car.
    other->SetUnlocked();
    loop.Step(10);
    EXPECT_EQ(ends.size(), 1u) << "a rescue meanwhile does not end it";
    EXPECT_TRUE(ArrowOn(car));

    // Leaving the level is its way out: the runner counts the cut sub-step and sends the end event.
    world->Dispose();
    // The end event is expected only after these frames, so the loop has to run on once the world
    // is disposed.
    loop.Step(5);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Saved(), std::make_pair(1, 1));
}

// ---- Expedition target ---------------------------------------------------------------------

TEST_F(ExpeditionStepKindsTest, TheTargetStepInTheBaseLevelShowsNothingAndReportsNothing) {
    auto* crate = Marker("CacheCrate", 2.0f);
    auto* step = AddStep<ExpeditionTargetTutorialStep>("Target");
    step->SetTarget(Asset(*crate->Id()));
    step->SetDescription("Break the crates: one hides a cache", "Icon_Metal");
    Start(5);
    // Saved progress is the sole sign that the step was passed. The survivors step with nothing to
    // do behaves differently: it still sends its start and end events.
    EXPECT_EQ(Saved().first, 1);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(highlight->shown, 0);
}

// ---- Pickup with expeditions -----------------------------------------------------------------

enum class Goal { Stock, Craft, Unlock };

struct PickupGoalCase {
    const char* name;
    Goal goal;
};

class PickupWithExpeditionsGoalTest : public ExpeditionStepKindsTest, public ::testing::WithParamInterface<PickupGoalCase> {};

// All three goals are set up in every case and the switch fulfils just one, which proves that any
// single goal ends the step.
TEST_P(PickupWithExpeditionsGoalTest, TheStepHoldsUntilItsGoalHoldsWithTheStockCountedFromTheStart) {
    const auto& c = GetParam();
    // With 3 held and 1 asked for, the step needs a stock of 4. Had the held units counted, it
    // would have ended at once.
    Give("Stone", 3);
    auto* plot = Plot("Depot", "Free");
    auto* step = AddStep<PickupWithExpeditionsTutorialStep>("Card");
    step->SetPickupable(ConsumableAsset("Stone"));
    step->SetCraftConsumable(ConsumableAsset("Coins"));
    // The same plot is both the building to unlock and the object the arrow points to.
    step->SetUnlockWorld(Asset(*plot->Id()));
    step->SetWorldObject(Asset(*plot->Id()));
    step->Info() = Info("Find the card", R"({"_maxAmountToCollect": 1})");
    Start(5);
    EXPECT_EQ(presenter->Count("Show Find the card"), 1);
    EXPECT_EQ(presenter->Count("SubscribeFocusPanelClick"), 1);
    EXPECT_EQ(Arrows(), 1) << "the world arrow on the target";
    EXPECT_EQ(Indicators(), 1);
    loop.Step(10);
    EXPECT_TRUE(ends.empty()) << "the 3 held count for nothing";
    switch (c.goal) {
    case Goal::Stock:
        Give("Stone", 1);
        break;
    case Goal::Craft:
        Give("Coins", 1);
        break;
    case Goal::Unlock:
        // Only the plot changes here; the stock stays at 3 and no Coins are given, so the unlock
        // alone must end the step.
        plot->ForceUnlock();
        break;
    }
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupWithExpeditionsGoalTest,
                         ::testing::Values(PickupGoalCase{"stock_3_to_4", Goal::Stock}, PickupGoalCase{"craft_consumable_owned", Goal::Craft},
                                           PickupGoalCase{"unlock_building_unlocked", Goal::Unlock}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExpeditionStepKindsTest, APickupWithExpeditionsStepOnHeldStockEndsAtOnceWhenTheStockCounts) {
    // Exactly the 2 asked for, so the stock is enough at the first check. The goal test above
    // leaves SetUseExistingAmount alone, and there the units held at the start count for nothing.
    Give("Stone", 2);
    auto* step = AddStep<PickupWithExpeditionsTutorialStep>("Card");
    step->SetPickupable(ConsumableAsset("Stone"));
    step->SetUseExistingAmount(true);
    step->Info() = Info("Find the card", R"({"_maxAmountToCollect": 2})");
    Start(5);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    // The start and end events go out, but the screen must not appear for a step that is already
    // fulfilled.
    EXPECT_EQ(presenter->Count("Show Find the card"), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
