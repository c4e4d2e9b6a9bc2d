/*
 * Checks what steps and their task records answer when asked directly, without running a chain.
 * The first tests cover the identity of a step and the values a task record gives when made in
 * code or read from JSON. The goal tests then place a priced plot beside one step, initialise the
 * level, and ask the step whether the goal is already met or how much the plot holds. The last
 * group checks when the debug line may be seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"
#include "game/buildings/IConsumableFlow.h"
#include "game/consumables/ConsumablesData.h"
#include "game/progression/ConsumableSubTaskInfo.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using Buildings::UnlockBuildingFlow;
using Persistence::UnlockBuildingStates;

// ---- UniqueId ------------------------------------------------------------------------------

struct UniqueIdCase {
    const char* name;
    std::string objectName;
    // Also the number after the colon in the expected id: three fillers make the step the fourth
    // child, with index 3.
    int siblingsBefore;
    std::string expected;
};

class UniqueIdTest : public ProgressionFixture, public ::testing::WithParamInterface<UniqueIdCase> {};

TEST_P(UniqueIdTest, IsTheGuidOfTheObjectNameAndTheSiblingIndex) {
    const auto& c = GetParam();
    auto* parent = root->CreateChild("Parent");
    for (int i = 0; i < c.siblingsBefore; ++i)
        parent->CreateChild("Filler" + std::to_string(i));
    auto* step = parent->CreateChild(c.objectName)->AddComponent<FakeStep>(&journal, std::vector<Sub>{});
    // The tutorial index is 0 in both rows, so the 3 in the second expected id can come from
    // nothing but the sibling index.
    step->Init(0);
    EXPECT_EQ(step->UniqueId(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, UniqueIdTest,
    // MD5("GatherWood") = 990267a4 db38 1d40 1931 a9bd6e07ea23: the first three groups byte-swapped.
    ::testing::Values(UniqueIdCase{"first_child", "GatherWood", 0, "a4670299-38db-401d-1931-a9bd6e07ea23:0"},
                      UniqueIdCase{"fourth_child", "GatherWood", 3, "a4670299-38db-401d-1931-a9bd6e07ea23:3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionFixture, TwoStepsOfOneNameAndIndexUnderOtherParentsShareTheirUniqueId) {
    auto* a = root->CreateChild("LeftParent")->CreateChild("Step")->AddComponent<FakeStep>(&journal, std::vector<Sub>{});
    auto* b = root->CreateChild("RightParent")->CreateChild("Step")->AddComponent<FakeStep>(&journal, std::vector<Sub>{});
    a->Init(0);
    // The two tutorial indexes differ and the ids still match: neither this index nor the parent
    // goes into the id, so code that must tell such steps apart cannot rely on it.
    b->Init(1);
    EXPECT_EQ(a->UniqueId(), b->UniqueId());
    EXPECT_EQ(b->TutorialIndex(), 1);
}

// ---- Task records --------------------------------------------------------------------------

TEST(TutorialInfo, MadeInCodeItHasTheDefaultsAndShowsItsFallbackTextInEveryLocale) {
    // With no localisation entry bound, the second part of the pair is what both text getters
    // return.
    TutorialInfo info({Localization::DynamicLocalizationBinding(), "Gather wood"});
    EXPECT_EQ(info.CompleteDuration(), 2.0f);
    EXPECT_EQ(info.MaxAmountToCollect(), 0);
    EXPECT_EQ(info.ArrowPositionY(), 5);
    EXPECT_TRUE(info.FocusOnStart());
    EXPECT_TRUE(info.FocusOnClick());
    EXPECT_TRUE(info.Icon().empty());
    EXPECT_FALSE(info.IsClickHerePanelActive());
    EXPECT_EQ(info.RequiredWeaponLevel(), -1);
    EXPECT_EQ(info.GetRequiredItemType(), RequiredItemType::None);
    EXPECT_EQ(info.TaskText(), "Gather wood");
    EXPECT_EQ(info.EngText(), "Gather wood");
    info.UpdateTaskText({Localization::DynamicLocalizationBinding(), "Gather stone"});
    EXPECT_EQ(info.EngText(), "Gather stone");
}

TEST(TutorialInfo, AuthoredFieldsAreReadUnderTheirKeys) {
    TutorialInfo info;
    Engine::ReadContext ctx("Step.json");
    // Enum values are given by number: 5 is read as Unlock and 2 as LiveopsPack, so renumbering an
    // enum would change what authored files mean. The keys come in two styles and must match
    // exactly as written here.
    TutorialInfo::Fields().Read(info, nlohmann::json::parse(R"({"_taskText": "Build the sawmill", "_maxAmountToCollect": 3,
        "_requiredWeaponLevel": 2, "_requiredItemType": 5, "Trigger": 2, "LiveopsPackId": "firsttimebonus"})"), ctx);
    EXPECT_EQ(info.TaskText(), "Build the sawmill");
    EXPECT_EQ(info.MaxAmountToCollect(), 3);
    EXPECT_EQ(info.RequiredWeaponLevel(), 2);
    EXPECT_EQ(info.GetRequiredItemType(), RequiredItemType::Unlock);
    EXPECT_EQ(info.Trigger(), Utils::Tutorial::TutorialTrigger::LiveopsPack);
    EXPECT_EQ(info.LiveopsPackId(), "firsttimebonus");
}

TEST(ConsumableSubTaskInfo, ShowsItsTextAsGivenWithNoHintNoDurationAndNoLevel) {
    // The arguments go by position: 1 is the current amount and 4 the maximum. The text is shown
    // as passed, not built from these amounts, so a caller must keep the two in step.
    ConsumableSubTaskInfo info("Gather 4 Wood", 1, 4, "Wood", true, nullptr, RequiredItemType::Consumables, nullptr, nullptr);
    EXPECT_EQ(info.TaskText(), "Gather 4 Wood");
    EXPECT_EQ(info.CurrentAmountToCollect(), 1);
    EXPECT_EQ(info.MaxAmountToCollect(), 4);
    EXPECT_EQ(info.Icon(), "Wood");
    EXPECT_TRUE(info.FocusOnClick());
    EXPECT_EQ(info.GetRequiredItemType(), RequiredItemType::Consumables);
    EXPECT_EQ(info.CompleteDuration(), 0.0f);
    EXPECT_EQ(info.RequiredWeaponLevel(), 0);
    EXPECT_FALSE(info.IsClickHerePanelActive());
}

// ---- Goal and price tests ------------------------------------------------------------------

/// The runner's level with a paid plot "Plot" (Wood 5, Stone 3) in the registry and one step.
class GoalFixture : public ProgressionFixture {
protected:
    // The price record has to be in place before the building that names it is made, and both the
    // plot and the step before Init, which registers and initialises every object.
    GoalFixture() {
        configs->records["Paid"] = nlohmann::json::parse(R"({"UnlockPrice": [{"Name": "Wood", "Amount": 5},
                                                                              {"Name": "Stone", "Amount": 3}]})");
        plot = MakeBuilding("Plot", "Paid");
        Chain({{"A"}});
        step = StepNamed("A");
        Init();
    }
    // Expects a name the catalogue holds, as the row found is dereferenced at once.
    std::shared_ptr<Consumables::ConsumablePersistenceId> IdOf(const std::string& name) {
        return consumables->Data().GetData(name)->Id();
    }

    UnlockBuildingFlow* plot = nullptr;
    FakeStep* step = nullptr;
};

struct SkippedCase {
    const char* name;
    std::string id; // "plot", "none", "other", "Wood"
    UnlockBuildingStates state;
    bool expected;
};

class ShouldBeSkippedTest : public GoalFixture, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(ShouldBeSkippedTest, AGoalBuildingThatMovedOnIsSkipped) {
    const auto& c = GetParam();
    plot->SetState(c.state);
    // Kept in a local because the step takes a raw pointer, which must stay valid through the
    // call.
    const auto other = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    const Persistence::PersistenceId* id = nullptr;
    if (c.id == "plot")
        id = plot->Id().get();
    else if (c.id == "other")
        id = other.get();
    else if (c.id == "Wood")
        id = IdOf("Wood").get();
    EXPECT_EQ(step->ShouldBeSkippedFromFlow(id), c.expected);
}

// The last three rows hold the plot in Progress, a state that is skipped, so a result of true
// would mean that the plot was consulted for an id that is not its own.
INSTANTIATE_TEST_SUITE_P(
    Base, ShouldBeSkippedTest,
    ::testing::Values(SkippedCase{"unlock_idle", "plot", UnlockBuildingStates::Idle, false},
                      SkippedCase{"unlock_in_progress", "plot", UnlockBuildingStates::Progress, true},
                      SkippedCase{"unlock_unlocked", "plot", UnlockBuildingStates::Unlocked, true},
                      SkippedCase{"null", "none", UnlockBuildingStates::Progress, false},
                      SkippedCase{"an_id_no_building_has", "other", UnlockBuildingStates::Progress, false},
                      SkippedCase{"a_consumable_no_craft_building_makes", "Wood", UnlockBuildingStates::Progress, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalFixture, ValueFromFlowIsWhatThePlotHoldsOfThatRow) {
    Give("Wood", 2);
    // Row 0 of the price is Wood. Two of its five are delivered, and the value read back is the 2
    // held, not the 3 still owed.
    plot->BringConsumables(0, 2);
    EXPECT_EQ(step->IsValueFromFlow(plot->Id().get(), *IdOf("Wood")), (std::pair{true, 2}));
    EXPECT_EQ(step->IsValueFromFlow(plot->Id().get(), *IdOf("Stone")), (std::pair{true, 0}));
    const auto other = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    // The flag separates two kinds of zero: true with 0 is a priced row with nothing delivered,
    // false with 0 means that no building answers to the id.
    EXPECT_EQ(step->IsValueFromFlow(other.get(), *IdOf("Wood")), (std::pair{false, 0}));
    EXPECT_EQ(step->IsValueFromFlow(nullptr, *IdOf("Wood")), (std::pair{false, 0}));
}

TEST_F(GoalFixture, ValueFromFlowOfAConsumableThePriceLacksNamesStepBuildingAndConsumable) {
    // Caught by hand because the message itself is checked: it has to name the step's path, the
    // building and the consumable.
    try {
        step->IsValueFromFlow(plot->Id().get(), *IdOf("Coins"));
        FAIL() << "expected an error";
    } catch (const Engine::InvalidOperationException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("World/Tutorial/A"), std::string::npos) << what;
        EXPECT_NE(what.find("Plot"), std::string::npos) << what;
        EXPECT_NE(what.find("Coins"), std::string::npos) << what;
    }
}

/// A price with its held amounts, as a building reports them.
class FakePriceFlow : public World::WorldObjectFlow, public Buildings::IConsumableFlow {
public:
    std::vector<Consumables::RewardAmountConfig> price;
    // Runs parallel to price: the amount at an index belongs to the price row at that index, so
    // both lists need the same length.
    std::vector<int> held;
    // Gives a null price, which is a different case from an empty list.
    bool noPrice = false;

    Buildings::ConsumableFlowState GetConsumableFlowState() const override { return {}; }
    const std::vector<Consumables::RewardAmountConfig>* Price() const override { return noPrice ? nullptr : &price; }
    int GetCurrentAmount(const Consumables::RewardAmountConfig& entry, const Consumables::ConsumableData&) override {
        // The row's index comes from its address, so entry must refer to an element of price
        // itself; a copy would give a meaningless offset.
        return held[static_cast<size_t>(&entry - price.data())];
    }
    Engine::Transform* GetTransform() const override { return nullptr; }
};

struct AmountCase {
    const char* name;
    std::vector<Consumables::RewardAmountConfig> price;
    std::vector<int> held;
    // Multiplies the required amount of each row: Wood 5 taken twice needs 10, and 9 is one short.
    int times;
    bool expected;
};

class SkipByAmountTest : public GoalFixture, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(SkipByAmountTest, EveryRowMustHoldItsAmountTimesTheGoal) {
    const auto& c = GetParam();
    FakePriceFlow flowOfPrice;
    flowOfPrice.price = c.price;
    flowOfPrice.held = c.held;
    EXPECT_EQ(step->SkipByAmount(flowOfPrice, c.times), c.expected);
}

// An empty price passes, since there is no row that could fall short.
INSTANTIATE_TEST_SUITE_P(
    Base, SkipByAmountTest,
    ::testing::Values(AmountCase{"two_rows_one_short", {{"Wood", 5}, {"Stone", 3}}, {5, 2}, 1, false},
                      AmountCase{"two_rows_both_held", {{"Wood", 5}, {"Stone", 3}}, {5, 3}, 1, true},
                      AmountCase{"twice_the_price_one_short", {{"Wood", 5}}, {9}, 2, false},
                      AmountCase{"empty_price", {}, {}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetPriceFlowReward, IsOneRewardPerPriceRowAndEmptyForNoPrice) {
    EXPECT_TRUE(TutorialStepBase::SetPriceFlowReward(nullptr).empty());
    // A flow that does not implement the price interface is a case of its own, between a null flow
    // and a flow whose price is null.
    World::WorldObjectFlow plain;
    EXPECT_TRUE(TutorialStepBase::SetPriceFlowReward(&plain).empty());
    FakePriceFlow none;
    none.noPrice = true;
    EXPECT_TRUE(TutorialStepBase::SetPriceFlowReward(&none).empty());
    FakePriceFlow priced;
    priced.price = {{"Wood", 5}, {"Stone", 3}};
    using Reward = OneTimeResource::Consumable::OneTimeResourceReward;
    EXPECT_EQ(TutorialStepBase::SetPriceFlowReward(&priced), (std::vector<Reward>{{"Wood", 5}, {"Stone", 3}}));
}

// ---- The debug line ------------------------------------------------------------------------

struct CheatLineCase {
    const char* name;
    bool debugBuild;
    bool switchOn;
    bool hasField;
    bool expectedShown;
};

class CheatLineTest : public ProgressionFixture, public ::testing::WithParamInterface<CheatLineCase> {};

TEST_P(CheatLineTest, ShowsOnlyInADebugBuildWithTheSwitchOn) {
    const auto& c = GetParam();
    application->SetIsDebugBuild(c.debugBuild);
    cheatInfo->enabled = c.switchOn;
    presenter->hasCheatText = c.hasField;
    // Starts the line in the opposite state wherever there is a field, so the step has to switch
    // it: a release build begins with the line shown and must hide it. Otherwise a call that did
    // nothing could pass.
    presenter->cheatTextShown = !c.expectedShown && c.hasField;
    Chain({{"A"}});
    Init();
    StepNamed("A")->SetCheatInfo("A: 7c1e");
    EXPECT_EQ(presenter->cheatTextShown, c.expectedShown);
    if (c.expectedShown) {
        EXPECT_EQ(presenter->cheatText, "A: 7c1e");
    }
}

// The last three rows each turn off one of the three conditions, which shows that all of them are
// needed.
INSTANTIATE_TEST_SUITE_P(Base, CheatLineTest,
                         ::testing::Values(CheatLineCase{"debug_and_on", true, true, true, true},
                                           CheatLineCase{"release_build", false, true, true, false},
                                           CheatLineCase{"switch_off", true, false, true, false},
                                           CheatLineCase{"no_field", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
