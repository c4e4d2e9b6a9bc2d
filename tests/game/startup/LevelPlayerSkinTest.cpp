/*
 * Boots the shipped Level_1 and checks what the player's body shows when equipment, a boost and an
 * outfit are gained, and which breakables the inventory lists per weapon level. The fixture waits
 * for the player and keeps its skin view. The tests then change state through services resolved
 * from the level's container and read the outcome back from scene objects and the view's slot
 * records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/PlayerFlow.h"
#include "game/player/views/PlayerSkinView.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Player::PlayerFlow;
using Gameplay::Player::PlayerSkinView;

/// The shipped Level_1 once its player runs.
class LevelPlayerSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        // The player can appear later than the completed startup, so the wait polls for it. A
        // fatal failure in SetUp skips the test body, which is why the tests use the view
        // unchecked.
        ASSERT_TRUE(run.RunUntil([&] { return Player() != nullptr; }, 600));
        run.Step(5);
        view = Player()->GetGameObject()->GetComponentInChildren<PlayerSkinView>(true);
        ASSERT_NE(view, nullptr);
    }
    // Null while the level container, its world service or the player is absent, so it can be
    // polled during the boot.
    PlayerFlow* Player() {
        Engine::DiContainer* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<PlayerFlow>() : nullptr;
    }
    Engine::GameObject* Part(const std::string& path) {
        Engine::Transform* found = Player()->GetTransform()->Find(path);
        return found ? found->GetGameObject() : nullptr;
    }
    template <typename T>
    std::shared_ptr<T> Level() { return run.LevelContainer()->Resolve<T>(); }
    // Matches by the name of the slot's object and skips records without a slot. The tests call it
    // again after each change instead of holding the pointer.
    const Gameplay::Player::EquipmentSkinInfo* Worn(const std::string& slot) {
        for (const auto& info : view->SkinInfos())
            if (info.Slot() && info.Slot()->GetGameObject()->Name() == slot)
                return &info;
        return nullptr;
    }

    TempDir _data;
    // Built from the folder's path, so it must stay declared after the folder. It is then also
    // destroyed first.
    StartupHarness run{_data.Path()};
    PlayerSkinView* view = nullptr;
};

TEST_F(LevelPlayerSkinTest, TheShippedPlayerWearsTheBoughtEquipmentAndTheSpeedGearAtItsSlots) {
    ASSERT_NE(Part("Body/Head/Cap"), nullptr);
    EXPECT_TRUE(Part("Body/Head/Cap")->ActiveSelf());
    auto equipments = Level<Gameplay::Combat::EquipmentsService>();
    ASSERT_TRUE(equipments->TryEquipmentLevelChange("Helmet", 0));
    ASSERT_TRUE(equipments->TryEquipmentLevelChange("Backpack", 0));
    ASSERT_TRUE(equipments->TryEquipmentLevelChange("Vest", 0));
    EXPECT_FALSE(Part("Body/Head/Cap")->ActiveSelf()) << "the cap hides under the helmet";
    ASSERT_NE(Worn("Head"), nullptr);
    ASSERT_EQ(Worn("Head")->EquipmentsObjects.size(), 1u);
    EXPECT_EQ(Worn("Head")->EquipmentsObjects[0]->GetTransform()->Parent(), Part("Body/Head")->GetTransform());
    ASSERT_NE(Worn("Back"), nullptr);
    EXPECT_EQ(Worn("Back")->EquipmentsObjects.size(), 1u);
    ASSERT_NE(Worn("HandR"), nullptr);
    // A slot's record may list objects that hang elsewhere: the second one of HandR is parented to
    // Body/HandL, so children of the slot are no measure of its count.
    ASSERT_EQ(Worn("HandR")->EquipmentsObjects.size(), 2u);
    EXPECT_EQ(Worn("HandR")->EquipmentsObjects[1]->GetTransform()->Parent(), Part("Body/HandL")->GetTransform());

    auto boosters = Level<Gameplay::Buildings::BoosterService>();
    boosters->SpeedUpBooster().ActiveBooster();
    ASSERT_TRUE(run.RunUntil([&] { return !view->SpeedUpEquipment().EquipmentsObjects.empty(); }, 120))
        << "the boost's on edge comes from the booster's loop";
    ASSERT_EQ(view->SpeedUpEquipment().EquipmentsObjects.size(), 1u);
    // rfind from position 0 is a starts-with test, so an instance name with a suffix still passes.
    EXPECT_EQ(view->SpeedUpEquipment().EquipmentsObjects[0]->Name().rfind("SpeedUpGear", 0), 0u);
    EXPECT_EQ(Part("Body/Back")->GetTransform()->ChildCount(), 2) << "the gear beside the backpack";
}

TEST_F(LevelPlayerSkinTest, TheScoutOutfitTurnsTheBodyOliveWithAHood) {
    auto* body = Part("Body/Capsule")->GetComponent<Engine::MeshRenderer>();
    // Taken before the outfit is granted. No step runs between the grant and the checks, so the
    // skin has to follow the ledger's change at once.
    const Engine::Color blue = body->GetColor();
    EXPECT_FALSE(Part("Body/Hood")->ActiveSelf());
    Level<Consumables::ConsumablesService>()->ChangeAmount("ScoutOutfit", 1, Consumables::TransactionSource("Test", "Pickup"));
    EXPECT_NE(body->GetColor(), blue);
    EXPECT_GT(body->GetColor().g, body->GetColor().b) << "olive";
    EXPECT_GT(body->GetColor().g, body->GetColor().r);
    EXPECT_TRUE(Part("Body/Hood")->ActiveSelf());
}

TEST_F(LevelPlayerSkinTest, TheWeaponScreensSeeLevel1sBreakableKindsByTheLevelTheyNeed) {
    auto inventory = Level<Gameplay::Combat::PlayerInventoryService>();
    auto names = [&](int weaponLevel, bool includePrevious) {
        std::vector<std::string> out;
        for (const auto& item : inventory->GetItemsByWeaponLevel(weaponLevel, includePrevious))
            out.push_back(item.Data->Name());
        return out;
    };
    // Without the flag only the asked level is listed; with it, lower levels join. Rock comes
    // between Tree and Crate in the last list, so the order is not grouped by level.
    EXPECT_EQ(names(2, false), (std::vector<std::string>{"Rock"}));
    EXPECT_EQ(names(1, true), (std::vector<std::string>{"Tree", "Crate"}));
    EXPECT_EQ(names(2, true), (std::vector<std::string>{"Tree", "Rock", "Crate"}));
}

} // namespace
} // namespace Tarnvale::Testing
