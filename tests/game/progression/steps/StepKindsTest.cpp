/*
 * Runs the building-unlock, upgrade and pickup tutorial steps in a small world and checks what
 * they show, report and save. A test builds its plots, bench or pickups, adds steps that play in
 * the order added, and begins the chain with Start. Where something must already be true when the
 * step begins, Init and world->Run are called separately and the change goes between them. After
 * that the test changes the world, steps the loop by frames, and reads the presenter's calls, the
 * start and end events, the analytics and the saved count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/ThreadPool.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumableData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/progression/steps/UnlockAnyBuildingTutorialStep.h"
#include "game/progression/steps/UnlockBuildingTutorialStep.h"
#include "game/progression/steps/UpgradeTutorialStep.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using Buildings::UnlockBuildingStates;
using Buildings::UpgradeBuildingStates;
using Strings = std::vector<std::string>;

class StepKindsTest : public StepsFixture {
protected:
    // The json text adds fields to the step's info, such as a required weapon level; the default
    // adds none. Construct passes in the analytics that the tests later read the unlock events
    // from, so a step built without this helper must call it too.
    UnlockBuildingTutorialStep* UnlockStep(Buildings::UnlockBuildingFlow* plot, const std::string& json = "{}") {
        auto* step = AddStep<UnlockBuildingTutorialStep>("Build");
        step->SetBuilding(Asset(*plot->Id()));
        step->Info() = Info("Build", json);
        step->Construct(analytics);
        return step;
    }
    /// Pays the plot's whole price from fresh stock, and lets the price guidance's 2 s wait run out.
    void Pay(Buildings::UnlockBuildingFlow* plot, int wood) {
        // The amount has to match the plot's price, since the whole of it is brought and the price
        // is then completed.
        Give("Wood", wood);
        plot->BringConsumables(0, wood);
        plot->CompletePrice();
        // 23 frames of 0.1 s are 2.3 s, just past the 2 s wait.
        loop.Step(23);
    }
    /// Game time at the loop's 0.1 s a frame.
    void Wait(double seconds) { loop.Step(static_cast<int>(seconds * 10) + 3); }
};

// ---- Building-unlock steps -----------------------------------------------------------------

TEST_F(StepKindsTest, AnUnlockedPlotEndsAfterItsTaskWithTheUnlockEventAndNoArrow) {
    auto* plot = Plot("SawmillPlot", "Free");
    // Puts one sub-step ahead of the unlock step, which is why two starts, two ends and a saved
    // count of 2 are expected.
    Chain({{"First"}});
    UnlockStep(plot);
    Init();
    // Unlocked after Init and before Run, so the step finds the goal met when its turn comes. It
    // still shows its task but puts up no arrow or indicator.
    plot->ForceUnlock();
    world->Run();
    loop.Step(10);
    // The level is 1 because one sub-step was counted before this one. Tests in which the unlock
    // step comes first expect 0.
    EXPECT_EQ(analytics->Of("unlock"), (Strings{"unlock name=Free,amount=Unlock,level=1i"}));
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(presenter->Count("Show Build"), 1);
    EXPECT_EQ(highlight->shown, 0);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Saved().first, 2);
}

TEST_F(StepKindsTest, ATimedPlotIsGuidedUntilClaimedAndReportedOnlyThen) {
    auto* plot = Plot("SawmillPlot", "Plot");
    UnlockStep(plot);
    Start(10);
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Indicators(), 1);
    EXPECT_EQ(presenter->Count("FocusTarget"), 1);
    // Paying moves the plot to Progress, not to Unlocked: the arrow stays up while the indicator
    // goes.
    Pay(plot, 5);
    EXPECT_EQ(plot->GetState(), UnlockBuildingStates::Progress);
    EXPECT_EQ(Indicators(), 0) << "the indicator goes once the price is in";
    EXPECT_EQ(Arrows(), 1);
    // Wait(31) runs 31 * 10 + 3 = 313 frames, or 31.3 s, which takes the countdown to Claim.
    Wait(31);
    EXPECT_EQ(plot->GetState(), UnlockBuildingStates::Claim);
    EXPECT_TRUE(analytics->Of("unlock").empty()) << "a countdown run down is not yet a claim";
    // Stands in for the player's claim. The event, the end and the arrow's removal all hang on
    // this state and not on the countdown.
    plot->SetState(UnlockBuildingStates::Unlocked);
    loop.Step(5);
    EXPECT_EQ(analytics->Of("unlock"), (Strings{"unlock name=Plot,amount=Unlock,level=0i"}));
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
}

struct RewardCase {
    const char* name;
    // The level written into the step's info; -1 is the row without a requirement.
    int required;
    // The saved level counts from 0, so it is one less than the weapon's level: 1 saved is level
    // 2.
    int stored;
    int rewardWood;
    // Whether the info should name a weapon object. It follows the requirement and not the
    // shortage: the second row names it although the plot is asked.
    bool weaponNamed;
};

class UnlockRewardTest : public StepKindsTest, public ::testing::WithParamInterface<RewardCase> {};

// With 3 required, a saved 1 is level 2 and falls short, so the offer is the bench's 40 wood. A
// saved 2 is level 3 and meets it, so the offer is the plot's 5 wood.
TEST_P(UnlockRewardTest, TheOfferAsksForTheBenchWhileTheWeaponIsShortElseForThePlot) {
    const auto& c = GetParam();
    MakeBench(c.stored);
    auto* plot = Plot("OutpostPlot", "Paid");
    auto* step = UnlockStep(plot, "{\"_requiredWeaponLevel\": " + std::to_string(c.required) + "}");
    step->SetWeapon(Asset(*axeId));
    Start(10);
    // Asserted before the dereferences below, so a missing reward list ends the test instead of
    // crashing it.
    ASSERT_NE(step->Rewards(), nullptr);
    ASSERT_EQ(step->Rewards()->size(), 1u);
    EXPECT_EQ((*step->Rewards())[0].Name, "Wood");
    EXPECT_EQ((*step->Rewards())[0].Amount, c.rewardWood);
    EXPECT_EQ(step->Info().WorldObjectId() != nullptr, c.weaponNamed);
    EXPECT_EQ(step->GetMissionType(), OneTimeResource::Consumable::MissionType::UnlockBuilding);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnlockRewardTest,
                         ::testing::Values(RewardCase{"level_2_of_3_asks_the_bench", 3, 1, 40, true},
                                           RewardCase{"level_3_of_3_asks_the_plot", 3, 2, 5, true},
                                           RewardCase{"no_level_asks_the_plot", -1, 0, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StepKindsTest, TheOfferStandsAtItsMarkerOrAtThePlotWithAnErrorWhenTheMarkerIsMissing) {
    auto* plot = Plot("SawmillPlot", "Paid");
    // The plot stands at x 2 and the marker at x 6, so the x coordinate alone tells which of them
    // the offer took.
    plot->GetGameObject()->GetTransform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto* marker = Marker("SawmillOffer", 6.0f);
    auto* step = UnlockStep(plot);
    step->SetCollectOneTimeResource({Asset(*marker->Id()), true, false, 0});
    auto* lost = AddStep<UnlockBuildingTutorialStep>("Lost");
    lost->SetBuilding(Asset(*plot->Id()));
    lost->Construct(analytics);
    // A fresh guid belongs to no object in the world, so the marker lookup must fail and the
    // plot's position is used instead.
    lost->SetCollectOneTimeResource({Asset(*World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid())), true, false, 0});
    Tarnvale::Testing::LogCapture log;
    Start(10);
    EXPECT_EQ(step->Position().first, true);
    EXPECT_FLOAT_EQ(step->Position().second.x, 6.0f);
    // Moves the chain past the first step, so that the second one is current when its position is
    // read.
    Skip();
    EXPECT_FLOAT_EQ(lost->Position().second.x, 2.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Lost target resource with id")) << "the step's name and the id are logged";
}

TEST_F(StepKindsTest, TheListKindNamesItsFirstBuildingWhicheverIsUnlocked) {
    auto* campfire = Plot("Campfire", "Free");
    auto* log = Plot("FallenLog", "Paid");
    auto* third = Plot("Third", "Paid");
    auto* step = AddStep<UnlockAnyBuildingTutorialStep>("Either");
    step->SetBuildings({Asset(*campfire->Id()), Asset(*log->Id()), Asset(*third->Id())});
    step->Info() = Info("Either");
    step->Construct(analytics);
    Start(10);
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Indicators(), 0) << "the list kind shows no indicator";
    // Unlocks the last of the three, yet the event below carries "Free", the config of the
    // campfire that heads the list.
    third->ForceUnlock();
    loop.Step(5);
    EXPECT_EQ(analytics->Of("unlock"), (Strings{"unlock name=Free,amount=Unlock,level=0i"}));
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(StepKindsTest, ADebugSkipMidWaitTakesArrowAndIndicatorDownAndStillCounts) {
    auto* plot = Plot("SawmillPlot", "Plot");
    UnlockStep(plot);
    // A waiting sub-step follows, so the chain cannot run on by itself and the single end event
    // must come from the skipped step.
    Chain({{"After", true, {Sub::Wait}}});
    Start(10);
    ASSERT_EQ(Arrows(), 1);
    ASSERT_EQ(Indicators(), 1);
    std::vector<World::WorldObjectFlow*> moved;
    // The callback receives the object the player is moved to. It holds the vector by reference,
    // so the vector must outlive the skip.
    Skip([&moved](World::WorldObjectFlow* to) { moved.push_back(to); });
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(plot->GetState(), UnlockBuildingStates::Unlocked) << "the skip unlocks without payment";
    EXPECT_EQ(moved, (std::vector<World::WorldObjectFlow*>{plot}));
    EXPECT_EQ(ends.size(), 1u) << "the cancelled sub-step still counts";
}

TEST_F(StepKindsTest, ASkipWithOnlyTheBenchPresentMovesThePlayerThereAndUnlocksNothing) {
    MakeBench();
    auto* step = AddStep<UnlockBuildingTutorialStep>("Build");
    // The building id matches nothing in the world, which leaves the weapon's bench as the one
    // place to go.
    step->SetBuilding(Asset(*World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid())));
    step->SetWeapon(Asset(*axeId));
    step->Construct(analytics);
    Start(5);
    std::vector<World::WorldObjectFlow*> moved;
    Skip([&moved](World::WorldObjectFlow* to) { moved.push_back(to); });
    EXPECT_EQ(moved, (std::vector<World::WorldObjectFlow*>{bench}));
    EXPECT_TRUE(analytics->Of("unlock").empty());
}

// ---- Upgrade step --------------------------------------------------------------------------

class UpgradeStepTest : public StepKindsTest {
protected:
    // The required level counts from 1 while the bench's saved level counts from 0, so a
    // requirement of 3 is met by MakeBench(2). The two infos name the raising half and the
    // collecting half of a cycle.
    UpgradeTutorialStep* UpgradeStep(int required) {
        auto* step = AddStep<UpgradeTutorialStep>("Upgrade");
        step->SetWeapon(Asset(*axeId));
        step->UpgradeInfo() = Info("Upgrade", "{\"_requiredWeaponLevel\": " + std::to_string(required) + "}");
        step->CollectInfo() = Info("Collect");
        return step;
    }
    // Takes one raise from payment to Done and stops there, so the caller must still call Collect
    // before the new level counts. The wood has to be in stock before the upgrade starts. A failed
    // assertion returns from this helper but does not stop the calling test.
    void RaiseOnce(int wood) {
        Give("Wood", wood);
        ASSERT_TRUE(bench->StartUpgrade());
        loop.Step(3);
        bench->SpeedUp(31);
        // The price guidance's 2 s wait runs out before the step sees the bench move on.
        loop.Step(23);
        ASSERT_EQ(bench->GetState(), UpgradeBuildingStates::Done);
    }
};

TEST_F(UpgradeStepTest, AWeaponAtTheLevelAlreadyOnlyStartsAndEnds) {
    // Saved level 2 is level 3, exactly the requirement, so the step has no cycle to run.
    MakeBench(2);
    UpgradeStep(3);
    Start(10);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Upgrade"), 0);
    EXPECT_EQ(highlight->shown, 0);
}

TEST_F(UpgradeStepTest, TwoRaisesRunTwoCyclesOfUpgradeAndCollect) {
    MakeBench(0);
    UpgradeStep(3);
    Start(10);
    EXPECT_EQ(Indicators(), 1);
    // From level 1 to level 3 takes two raises, here with 20 and then 40 wood.
    RaiseOnce(20);
    EXPECT_EQ(Indicators(), 0) << "only the first cycle has the indicator";
    // Collecting closes the first cycle. The level is then 2 of 3, so the step begins another with
    // a second "Show Upgrade".
    bench->Collect();
    loop.Step(3);
    RaiseOnce(40);
    bench->Collect();
    loop.Step(5);
    Strings shows;
    for (const auto& call : presenter->calls)
        if (call.rfind("Show ", 0) == 0)
            shows.push_back(call);
    EXPECT_EQ(shows, (Strings{"Show Upgrade", "Show Collect", "Show Upgrade", "Show Collect"}));
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(UpgradeStepTest, ABenchAlreadyWorkingWaitsForDoneAndTheLevelReachedMidGuidanceEnds) {
    MakeBench(1);
    UpgradeStep(3);
    Init();
    Give("Wood", 40);
    // Started before Run, so the step meets a bench that is already busy and has no price to guide
    // the player to.
    ASSERT_TRUE(bench->StartUpgrade());
    world->Run();
    loop.Step(10);
    EXPECT_EQ(Arrows(), 1);
    bench->SpeedUp(31);
    // Three frames are enough here, unlike in RaiseOnce, because no price guidance is holding the
    // step for 2 s.
    loop.Step(3);
    EXPECT_EQ(presenter->calls.back(), "Show Collect");
    bench->Collect();
    loop.Step(5);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(UpgradeStepTest, TheLevelReachedElsewhereWhileGuidedEndsTheStep) {
    MakeBench(0);
    UpgradeStep(2);
    Start(10);
    ASSERT_EQ(Indicators(), 1);
    // Raises the weapon directly and leaves the bench out of it, while the step is still guiding
    // to the price.
    axe->Upgrade(1, false);
    // 25 frames are 2.5 s, so the guidance's 2 s wait is over before the end is checked.
    loop.Step(25);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(UpgradeStepTest, ASkipRaisesTheSavedLevelToTheRequiredOneWithoutWithdrawing) {
    MakeBench(0);
    UpgradeStep(3);
    Start(10);
    // Seven wood is less than the 20 used for a first raise, and it must still be there
    // afterwards: the skip changes the level and takes no payment.
    Give("Wood", 7);
    Skip();
    EXPECT_EQ(axe->UpgradeLevelPersistence().Value(), 3) << "one above the goal, four levels exist";
    EXPECT_EQ(Amount("Wood"), 7);
}

// ---- Pickup steps --------------------------------------------------------------------------

class PickupStepTest : public StepKindsTest {
protected:
    // The existing flag decides whether wood already in stock counts towards the goal of max.
    // Without a pile both object ids stay unset, and the step depends on the stock alone.
    PickupTutorialStep* WoodStep(int max, bool existing, Pickup::PickupFlow* pile = nullptr) {
        auto* step = AddStep<PickupTutorialStep>("Wood");
        step->SetPickupable(ConsumableAsset("Wood"));
        step->SetUseExistingAmount(existing);
        step->Info() = Info("Pick up the wood", "{\"_maxAmountToCollect\": " + std::to_string(max) + "}");
        if (pile) {
            step->SetWorldObject(Asset(*pile->Id()));
            step->SetPickupWorldObject(Asset(*pile->Id()));
        }
        return step;
    }
};

TEST_F(PickupStepTest, TheGoalCountsOnlyWhatIsGainedUnlessTheStockCounts) {
    // Given before Start, so these 10 become the baseline and the goal is 10 + 3 = 13.
    Give("Wood", 10);
    WoodStep(3, false);
    Start(10);
    // Brings the stock to 12, one short of the goal. The next single piece reaches it.
    Give("Wood", 2);
    loop.Step(3);
    EXPECT_TRUE(ends.empty()) << "12 of 13";
    Give("Wood", 1);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(PickupStepTest, TheStockThatCountsEndsAtOnceWithoutATask) {
    Give("Wood", 10);
    // The 10 in stock already exceed the goal of 3, so the step ends without showing its task.
    WoodStep(3, true);
    Start(10);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Pick up the wood"), 0);
    EXPECT_EQ(presenter->Count("RunCompleteAsync"), 1) << "the banner still plays";
}

TEST_F(PickupStepTest, ASavedTakenFlagEndsTheWeaponKindBeforeItsTaskAndTheConsumableKindAfter) {
    auto* axePickup = MakePickup("CampAxe");
    auto* pile = MakePickup("WoodPile");
    auto* weapon = AddStep<PickupWeaponTutorialStep>("Axe");
    weapon->SetWorldObject(Asset(*axePickup->Id()));
    weapon->Info() = Info("Pick up the axe");
    WoodStep(10, false, pile);
    // Writes both taken flags into the level's saved data before Start, as if the pickups had been
    // taken earlier. The weapon step tests its flag before showing the task; the wood step shows
    // the task first and then ends.
    for (auto* pickup : {axePickup, pile})
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PickupPersistentComponent>(*level, *pickup->Id())
            ->SetValue(true);
    Start(15);
    EXPECT_EQ(presenter->Count("Show Pick up the axe"), 0);
    EXPECT_EQ(presenter->Count("Show Pick up the wood"), 1);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(highlight->shown, 0);
}

TEST_F(PickupStepTest, TheWeaponKindFocusesBeforeItsArrowAndEndsWhenTaken) {
    auto* axePickup = MakePickup("CampAxe");
    auto* weapon = AddStep<PickupWeaponTutorialStep>("Axe");
    weapon->SetWorldObject(Asset(*axePickup->Id()));
    weapon->Info() = Info("Pick up the axe");
    Start(10);
    // Compares just the last three calls, in order, so whatever the presenter did earlier in the
    // start does not matter.
    Strings tail(presenter->calls.end() - 3, presenter->calls.end());
    EXPECT_EQ(tail, (Strings{"Show Pick up the axe", "FocusTarget", "Arrow"}));
    EXPECT_EQ(Indicators(), 1);
    // The step is told nothing directly; it has to notice the pickup's own flag.
    axePickup->IsDeactivatePersistence()->SetValue(true);
    loop.Step(5);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(PickupStepTest, SkipThenUndoBothRaiseTheStock) {
    WoodStep(3, false);
    Chain({{"After", true, {Sub::Wait}}});
    Start(10);
    // The skip gives the missing wood, so the stock goes from 0 to the goal of 3.
    Skip();
    EXPECT_EQ(Amount("Wood"), 3);
    steps.back()->release = false;
    Project::Cheats::TutorialCheatData back;
    back.Previouse = true;
    // The task is not awaited; the frames stepped below carry it through. Going back adds wood as
    // well, taking the stock from 3 to 5.
    flow->SkipCurrentStep(std::move(back)).Forget();
    loop.Step(5);
    EXPECT_EQ(Amount("Wood"), 5);
}

struct EquipmentCase {
    const char* name;
    // A level of 0 already means owned. A negative value means the test leaves the equipment
    // alone.
    int level;
    int craftStock;
    bool unlocked;
    bool done;
};

class EquipmentStepTest : public StepKindsTest, public ::testing::WithParamInterface<EquipmentCase> {};

// The three ways to obtain the equipment are tried one to a row, and the last row uses none of
// them to show that the step then keeps waiting.
TEST_P(EquipmentStepTest, AnyOfOwnedCraftedOrUnlockedObtainsTheEquipment) {
    const auto& c = GetParam();
    auto* workshop = Plot("Workshop", "Paid");
    auto* step = AddStep<PickupEquipmentTutorialStep>("Backpack");
    // The lambda is called on the spot to build an asset that carries the backpack's guid.
    step->SetPickupable([this] {
        auto asset = std::make_shared<Combat::EquipmentIdAsset>();
        asset->SetGuid(backpackId->GetGuid().ToString());
        return asset;
    }());
    step->SetCraftConsumable(ConsumableAsset("Stone"));
    step->SetUnlockWorld(Asset(*workshop->Id()));
    step->Info() = Info("Find the backpack");
    step->Construct(equipments);
    Start(10);
    // Nothing is met at the start, so an end seen later must come from the change made below.
    ASSERT_TRUE(ends.empty());
    EXPECT_EQ(highlight->shown, 0) << "no target id: no arrow";
    if (c.level >= 0)
        equipments->TryEquipmentLevelChange("Backpack", c.level);
    Give("Stone", c.craftStock);
    if (c.unlocked)
        workshop->ForceUnlock();
    loop.Step(3);
    EXPECT_EQ(ends.size(), c.done ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EquipmentStepTest,
                         ::testing::Values(EquipmentCase{"owned_at_level_0", 0, 0, false, true},
                                           EquipmentCase{"craft_consumable_in_stock", -1, 1, false, true},
                                           EquipmentCase{"unlock_building_unlocked", -1, 0, true, true},
                                           EquipmentCase{"none_of_them", -1, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every kind's wait ---------------------------------------------------------------------

class WaitingStepTest : public StepKindsTest, public ::testing::WithParamInterface<const char*> {
protected:
    /// The kind named by the row, waiting on a goal nothing reaches.
    void AddWaiting(const std::string& kind) {
        // The names here must match the instantiation list below. An unknown name falls into the
        // last branch and is tested as equipment.
        if (kind == "unlock") {
            UnlockStep(Plot("SawmillPlot", "Plot"));
        } else if (kind == "any") {
            auto* step = AddStep<UnlockAnyBuildingTutorialStep>("Either");
            step->SetBuildings({Asset(*Plot("Campfire", "Free")->Id()), Asset(*Plot("FallenLog", "Paid")->Id())});
            step->Construct(analytics);
        } else if (kind == "upgrade") {
            // The weapon starts at level 1 with 3 required, and no wood is given, so the step
            // stays in its first cycle.
            MakeBench(0);
            auto* step = AddStep<UpgradeTutorialStep>("Upgrade");
            step->SetWeapon(Asset(*axeId));
            step->UpgradeInfo() = Info("Upgrade", R"({"_requiredWeaponLevel": 3})");
        } else if (kind == "pickup") {
            auto* pile = MakePickup("WoodPile");
            auto* step = AddStep<PickupTutorialStep>("Wood");
            step->SetPickupable(ConsumableAsset("Wood"));
            step->SetWorldObject(Asset(*pile->Id()));
            step->SetPickupWorldObject(Asset(*pile->Id()));
            // The plot stays locked and the stock stays empty, so neither the unlock nor the
            // amount can end the wait.
            step->SetUnlockWorld(Asset(*Plot("SawmillPlot", "Paid")->Id()));
            step->Info() = Info("Wood", R"({"_maxAmountToCollect": 10})");
        } else if (kind == "weapon") {
            auto* step = AddStep<PickupWeaponTutorialStep>("Axe");
            step->SetWorldObject(Asset(*MakePickup("CampAxe")->Id()));
        } else {
            auto* step = AddStep<PickupEquipmentTutorialStep>("Backpack");
            auto asset = std::make_shared<Combat::EquipmentIdAsset>();
            asset->SetGuid(backpackId->GetGuid().ToString());
            step->SetPickupable(asset);
            step->SetCraftConsumable(ConsumableAsset("Stone"));
            step->Construct(equipments);
        }
    }
};

TEST_P(WaitingStepTest, AWaitingStepAllocatesNothingPerFrame) {
    // Without this check, a build in which counting is off would read zero and pass without
    // testing anything.
    ASSERT_TRUE(Tarnvale::Testing::AllocationCounter::IsCounting());
    AddWaiting(GetParam());
    Start(30);
    // The step must still be waiting, or the windows below would measure a chain that has already
    // ended.
    ASSERT_TRUE(ends.empty());
    // The counter sees every thread, so work the start left on the pool (a save write) can land in
    // a window; a step that allocated per frame would show in every one.
    std::uint64_t fewest = std::numeric_limits<std::uint64_t>::max();
    // Stops at the first window without allocations and tries three at most: counts of 4 and then
    // 0 end the loop after the second with 0 as the result.
    for (int window = 0; window < 3 && fewest != 0; ++window) {
        // On a loaded machine a write can outlast every window: let it end, and its answer land, first.
        ASSERT_TRUE(Engine::ThreadPool::Shared().WaitIdle(std::chrono::seconds(10)));
        loop.Step(2);
        // Created after the settling frames, so it covers just the 100 frames that follow.
        Tarnvale::Testing::AllocationCounter counter;
        loop.Step(100);
        fewest = std::min<std::uint64_t>(fewest, counter.Count());
    }
    EXPECT_EQ(fewest, 0u);
    EXPECT_TRUE(ends.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaitingStepTest, ::testing::Values("unlock", "any", "upgrade", "pickup", "weapon", "equipment"),
                         [](const auto& info) { return std::string(info.param); });

// ---- Bad content ---------------------------------------------------------------------------

struct BadCase {
    const char* name;
    // Does two jobs: it selects which broken step is built, and it is the text the error log must
    // contain.
    const char* field;
};

class BadContentTest : public StepKindsTest, public ::testing::WithParamInterface<BadCase> {};

// Leaves one needed value out, or points it at nothing, and expects an error with the step's path
// and the field. No end event is sent and the saved pair stays at zero, so the chain has not moved
// on.
TEST_P(BadContentTest, TheSubStepFailsNamingTheStepAndTheField) {
    const std::string field = GetParam().field;
    if (field == "_buildingIdList") {
        // No buildings are set, so the list is empty.
        AddStep<UnlockAnyBuildingTutorialStep>("Bad")->Construct(analytics);
    } else if (field == "_weaponId") {
        AddStep<UpgradeTutorialStep>("Bad");
    } else {
        auto* step = AddStep<PickupTutorialStep>("Bad");
        // The id is well formed but its guid is new, so it belongs to no known consumable.
        step->SetPickupable(Asset(*Consumables::ConsumablePersistenceId::CreateWithGuid(Core::Guid::NewGuid())));
    }
    Tarnvale::Testing::LogCapture log;
    Start(10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "World/Tutorial/Bad")) << "the step's path";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, field));
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(Saved(), (std::pair{0, 0}));
}

// A new row needs a matching branch in the test above; any other field name builds the pickup
// step.
INSTANTIATE_TEST_SUITE_P(Kinds, BadContentTest,
                         ::testing::Values(BadCase{"empty_building_list", "_buildingIdList"}, BadCase{"no_weapon", "_weaponId"},
                                           BadCase{"unknown_consumable", "_pickupableId"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
