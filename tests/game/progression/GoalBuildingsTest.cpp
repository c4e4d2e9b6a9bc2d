/*
 * Checks when a tutorial step regards its goal building as dealt with, for a weapon bench and for
 * a craft building. Each test takes the world and the consumables from a buildings fixture, adds a
 * step over them with GoalStep and asks ShouldBeSkippedFromFlow with an id. The steps themselves
 * are never run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/TransactionSource.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/buildings/craft/CraftFixture.h"
#include "tests/game/buildings/upgrade/UpgradeBuildingFixture.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

/// A step over the buildings fixture's registry: only the goal tests are asked of it.
FakeStep* GoalStep(Engine::GameObject* root, std::vector<std::string>* journal,
                   std::shared_ptr<World::WorldObjectsService> world, const Consumables::ConsumablesService& consumables,
                   int requiredWeaponLevel) {
    auto* step = root->CreateChild("Goal")->AddComponent<FakeStep>(journal, std::vector<Sub>{});
    // Only the world and the catalogue are real and the other arguments stay null, so a goal check
    // that comes to need another service must be given it here.
    step->Construct(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::move(world),
                    CatalogueOf(consumables), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The name only labels the context: the JSON is built in place and read through the reflected
    // field list, and no file is opened.
    Engine::ReadContext ctx("Goal.json");
    TutorialInfo::Fields().Read(step->info, nlohmann::json{{"_requiredWeaponLevel", requiredWeaponLevel}}, ctx);
    return step;
}

// ---- The weapon bench: the weapon's shown level against the task's, or a raise under way -----

struct UpgradeCase {
    // Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int requiredLevel;
    bool startRaise;
    bool expected;
};

class UpgradeGoalTest : public Buildings::Testing::UpgradeBuildingFixture, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    std::vector<std::string> journal;
};

TEST_P(UpgradeGoalTest, TheBenchOfTheWeaponIsSkippedOnceItsLevelIsReachedOrItWorks) {
    const auto& c = GetParam();
    Start();
    // The materials are given before the raise is started, and the test stops if the bench does
    // not accept it, since the expected answer rests on a raise under way.
    if (c.startRaise) {
        Give("Wood", 20);
        Give("Coins", 10);
        ASSERT_TRUE(bench->StartUpgrade());
    }
    auto* step = GoalStep(root, &journal, world, *consumables, c.requiredLevel);
    EXPECT_EQ(step->ShouldBeSkippedFromFlow(weaponId.get()), c.expected);
}

// The third row asks for level 3 while level 1 is shown, so the level alone would answer false;
// the raise under way turns it to true.
INSTANTIATE_TEST_SUITE_P(Base, UpgradeGoalTest,
                         ::testing::Values(UpgradeCase{"shown_level_1_short_of_2", 2, false, false},
                                           UpgradeCase{"shown_level_1_reaches_1", 1, false, true},
                                           UpgradeCase{"a_raise_under_way", 3, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The craft building of the consumable: moved on once it works -------------------------

class CraftGoalTest : public Buildings::Testing::CraftFixture {
protected:
    std::vector<std::string> journal;
};

TEST_F(CraftGoalTest, TheCraftBuildingOfTheConsumableIsSkippedOnceItWorks) {
    auto* args = root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(root->GetTransform());
    // This fixture's world is made here by hand, so the test also disposes it at the end.
    auto world = std::make_shared<World::WorldObjectsService>(args, *craftContainer);
    auto* saw = MakeCraftBuilding("Sawmill", "Saw");
    Run(*saw);
    world->AddObject(*saw);
    auto* step = GoalStep(root, &journal, world, *consumables, -1);
    const auto coins = consumables->Data().GetData("Coins")->Id();
    const auto wood = consumables->Data().GetData("Wood")->Id();
    EXPECT_FALSE(step->ShouldBeSkippedFromFlow(coins.get())) << "idle";
    // The state is set directly, without starting a craft. Coins then answers true and Wood still
    // false, so a working building counts only for the consumable it makes.
    saw->SetState(Persistence::CraftBuildingStates::Work);
    EXPECT_TRUE(step->ShouldBeSkippedFromFlow(coins.get()));
    EXPECT_FALSE(step->ShouldBeSkippedFromFlow(wood.get())) << "no building makes Wood";
    world->Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
