// Level_1's inventory through the real start-up: the HUD's button behind the backpack, the
// equipment upgrade paid from the level's ledger, and a find opened from its tab.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/info/FindsScreen.h"
#include "game/presentation/inventory/EquipmentUpgradePanel.h"
#include "game/presentation/inventory/PlayerInventoryButton.h"
#include "game/presentation/inventory/PlayerInventoryConsumablesPanel.h"
#include "game/presentation/inventory/PlayerInventoryPanel.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "game/presentation/inventory/WeaponInfoPanel.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/BaseButton.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::HudScreenKind;

// Drives the inventory through the HUD. Button finds the HUD's button, Shown the screen behind it,
// and Give and Amount change and read the level's ledger. The helpers resolve from the level
// container on each call, so they hold no pointer from one frame to the next.
class LevelInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _run.Step(10);
        // The inventory waits for the player's weapon of its type, as a camp run gets it from the pickup.
        Gameplay::Player::PlayerFlow* player = nullptr;
        // The player may not be in the world yet when start-up reports that it is done, so this
        // polls for up to 600 frames. The lambda assigns the pointer while testing it, so player
        // is set once the wait succeeds.
        ASSERT_TRUE(_run.RunUntil([&] { return (player = Level().Resolve<World::WorldObjectsService>()
                                                             ->FindFirstOrDefault<Gameplay::Player::PlayerFlow>()) != nullptr; },
                                  600));
        Gameplay::Combat::WeaponAgent* carrier = nullptr;
        ASSERT_TRUE(player->TryGet(carrier));
        ASSERT_TRUE(carrier->TryAddWeapon("Axe"));
        _run.Step(3);
    }
    Engine::DiContainer& Level() { return *_run.LevelContainer(); }
    // The HUD hands out its button as a more general type. The cast gives null if the level has a
    // different kind of button there, which the first test checks before using it.
    Gameplay::Inventory::PlayerInventoryButton* Button() {
        return dynamic_cast<Gameplay::Inventory::PlayerInventoryButton*>(
            Level().Resolve<Gameplay::Hud::GameplayScreen>()->InventoryButton());
    }
    // Gives null both when the HUD holds no inventory presenter and when the presenter has no
    // screen, since dynamic_cast passes a null through. The tests use it to tell an open inventory
    // from a closed one.
    Gameplay::Inventory::PlayerInventoryScreen* Shown() {
        const auto& presenter = Level().Resolve<Gameplay::Hud::GameplayScreenPresenter>()->Presenter(HudScreenKind::Inventory);
        return presenter ? dynamic_cast<Gameplay::Inventory::PlayerInventoryScreen*>(presenter->Screen()) : nullptr;
    }
    // The ledger is keyed by id, so the name goes through the catalogue first. The amount starts
    // at zero and the call's result is ignored, so a lookup that writes nothing reads as none
    // held.
    int Amount(const std::string& name) {
        auto ledger = Level().Resolve<Consumables::ConsumablesService>();
        int amount = 0;
        ledger->TryGetAmount(*ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }
    void Give(const std::string& name, int amount) {
        Level().Resolve<Consumables::ConsumablesService>()->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    // The path is relative to root, and a wrong one is printed with the failure. The fatal
    // assertion returns from this helper alone, not from the test that called it, and it needs a
    // function that returns void.
    static void Click(Engine::Transform* root, const std::string& path) {
        Engine::Transform* found = root->Find(path);
        ASSERT_NE(found, nullptr) << path;
        found->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    }

    // Has to stay above _run: members are initialised in the order of their declaration, and the
    // harness takes this folder's path.
    TempDir _data;
    StartupHarness _run{_data.Path()};
};

TEST_F(LevelInventoryTest, TheBackpackShowsTheButtonAndItsUpgradeIsPaidFromTheLedger) {
    ASSERT_NE(Button(), nullptr) << "the HUD's inventory button is the inventory's own";
    EXPECT_FALSE(Button()->GetGameObject()->ActiveSelf()) << "a fresh camp owns no backpack";
    auto equipments = Level().Resolve<Gameplay::Combat::EquipmentsService>();
    // Equipment levels count from zero here while the labels count from one, so level 0 is an
    // owned backpack that the upgrade panel shows as 1/3.
    ASSERT_TRUE(equipments->TryEquipmentLevelChange("Backpack", 0));
    _run.Step(2);
    ASSERT_TRUE(Button()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Button()->NotificationShown()) << "nothing affordable yet";

    // The first raise costs Wood 10 + Stone 5.
    Give("Wood", 12);
    // The Stone matches the price exactly and the Wood has 2 to spare, so the amounts checked
    // later can tell a paid price from an emptied ledger.
    Give("Stone", 5);
    _run.Step(2);
    EXPECT_TRUE(Button()->NotificationShown()) << "the dot lights while the screen is closed";

    // Opening the screen goes through the HUD's button, as in play, and the three frames after it
    // let the screen come up before it is looked for.
    Button()->GetButton()->InvokeClick();
    _run.Step(3);
    Gameplay::Inventory::PlayerInventoryScreen* screen = Shown();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Level().Resolve<Gameplay::Player::PlayerInputService>()->IsBlocked());
    Engine::Transform* root = screen->GetTransform();
    Click(root, "Equipment/Slots/Backpack");
    _run.Step(1);
    // The click on the slot is what brings up this panel, so it is asked for only after a frame
    // has passed.
    Gameplay::Inventory::EquipmentUpgradePanel* upgrade = screen->GetPlayerInventoryPanel()->GetEquipmentUpgradePanel();
    ASSERT_TRUE(upgrade->IsRunning());
    EXPECT_EQ(root->Find("Upgrade/Window/Progress/Label")->GetGameObject()->GetComponent<Engine::Text>()->GetText(), "1/3");
    Click(root, "Upgrade/Window/UpgradeButton");
    _run.Step(2);
    // 12 Wood less 10 leaves 2, and 5 Stone less 5 leaves none.
    EXPECT_EQ(Amount("Wood"), 2);
    EXPECT_EQ(Amount("Stone"), 0);
    EXPECT_EQ(root->Find("Upgrade/Window/Progress/Label")->GetGameObject()->GetComponent<Engine::Text>()->GetText(), "2/3");
    // The slot behind the panel has to follow the raise as well, and it shows the plain level
    // without the maximum.
    EXPECT_EQ(root->Find("Equipment/Slots/Backpack/Level/Text")->GetGameObject()->GetComponent<Engine::Text>()->GetText(), "2");
    _run.Step(2);
    EXPECT_FALSE(Button()->NotificationShown()) << "the next raise is out of reach";

    // Closing has to undo both effects of opening: the screen goes away and the player's input is
    // released.
    screen->CloseInteract();
    _run.Step(3);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(Level().Resolve<Gameplay::Player::PlayerInputService>()->IsBlocked());
}

TEST_F(LevelInventoryTest, AFindInItsTabOpensItsScreenOverTheInventory) {
    // The HUD shows its inventory button only once a backpack is owned, so the level is granted
    // before the button is clicked.
    ASSERT_TRUE(Level().Resolve<Gameplay::Combat::EquipmentsService>()->TryEquipmentLevelChange("Backpack", 0));
    Give("Tape", 1);
    _run.Step(2);
    Button()->GetButton()->InvokeClick();
    _run.Step(3);
    Gameplay::Inventory::PlayerInventoryScreen* screen = Shown();
    ASSERT_NE(screen, nullptr);
    Click(screen->GetTransform(), "Consumables/Tabs/Finds");
    _run.Step(1);
    // One find was given, so the tab holds one item. Both checks are fatal because the click below
    // indexes the list and follows the item's button.
    ASSERT_EQ(screen->ConsumablesPanel()->Items().size(), 1u);
    ASSERT_NE(screen->ConsumablesPanel()->Items()[0]->Button(), nullptr);
    screen->ConsumablesPanel()->Items()[0]->Button()->InvokeClick();
    _run.Step(3);
    // The HUD keeps a presenter for each kind of screen, so the video can run while Shown still
    // finds the inventory under it.
    const auto& video = Level().Resolve<Gameplay::Hud::GameplayScreenPresenter>()->Presenter(HudScreenKind::FindsVideo);
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->IsRunning()) << "the tape has a recording";
    EXPECT_NE(Shown(), nullptr) << "the inventory stays under it";
}

TEST_F(LevelInventoryTest, TheWeaponSlotShowsTheCarriedAxeAndItsInfoListsWhatItBreaks) {
    ASSERT_TRUE(Level().Resolve<Gameplay::Combat::EquipmentsService>()->TryEquipmentLevelChange("Backpack", 0));
    _run.Step(2);
    Button()->GetButton()->InvokeClick();
    _run.Step(3);
    Gameplay::Inventory::PlayerInventoryScreen* screen = Shown();
    ASSERT_NE(screen, nullptr);
    Engine::Transform* root = screen->GetTransform();
    // This is the Axe that SetUp gave the player; the slot shows its starting level.
    EXPECT_EQ(root->Find("Equipment/Weapon/Level")->GetGameObject()->GetComponent<Engine::Text>()->GetText(), "Lv 1");
    Click(root, "Equipment/Weapon");
    // The list is checked only for having entries, not for their number, so the level's objects
    // can change without breaking the test as long as the Axe still breaks something.
    _run.Step(2);
    // Level_1's trees, rocks and crates that the Axe at level 1 breaks, each with its rewards.
    EXPECT_FALSE(screen->GetWeaponInfoPanel()->Items().empty());
}

} // namespace
} // namespace Tarnvale::Testing
