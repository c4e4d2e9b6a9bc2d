// The Backpack walkthrough on the shipped Level_1's HUD and inventory: what it raises and locks,
// and that a debug skip at each stage gives all of it back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/inventory/EquipmentUpgradePanel.h"
#include "game/presentation/inventory/PlayerInventoryPanel.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "game/presentation/inventory/UIEquipmentsSlotInfo.h"
#include "game/presentation/widgets/BaseButton.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/steps/EquipmentsTutorialStep.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/progression/TutorialInfo.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

namespace T = Gameplay::Tutorial;

/// Level_1 booted headless, its chain moved to the Backpack step with the Backpack owned and its
/// next level paid for, as the chain brings the player there.
class LevelEquipmentsStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start({});
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.RunUntilGuidanceSettled());
        auto* level = _run.LevelContainer();
        runner = level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
        ASSERT_NE(runner, nullptr);
        const auto& slots = runner->Steps();
        // The step is found by its type, so the test holds if the chain is reordered. Its position
        // is kept for the jumps: a third step gives slot 2. The cast result is overwritten on each
        // turn, so step is null after a search without a match.
        for (std::size_t i = 0; i < slots.size(); ++i)
            if ((step = dynamic_cast<T::EquipmentsTutorialStep*>(slots[i]->Step())) != nullptr) {
                slot = static_cast<int>(i);
                break;
            }
        ASSERT_NE(step, nullptr) << "Level_1 ships the Backpack step";
        screen = level->Resolve<Gameplay::Hud::GameplayScreen>().get();
        hud = level->Resolve<Gameplay::Hud::GameplayScreenPresenter>().get();
        input = level->Resolve<Gameplay::Player::PlayerInputService>().get();
        auto equipments = level->Resolve<Gameplay::Combat::EquipmentsService>();
        // The equipment level and the materials are set before the jump, so the step finds them in
        // place when it starts.
        equipments->TryEquipmentLevelChange(static_cast<const Gameplay::Combat::EquipmentId&>(*step->EquipmentId()), 0);
        auto consumables = level->Resolve<Consumables::ConsumablesService>();
        const Consumables::TransactionSource source("Test", "Test");
        consumables->ChangeAmount("Wood", 10, source);
        consumables->ChangeAmount("Stone", 5, source);
        Jump(slot);
        // The hider coming on is the sign that the walkthrough runs. Each test begins from this
        // state.
        ASSERT_TRUE(_run.RunUntil([this] { return screen->HiderScreen()->ActiveSelf(); }, 600)) << "the walkthrough starts";
    }
    /// The runner's debug request: slot `index` runs next, the ones before it skip-completed.
    void Jump(int index) {
        Project::Cheats::TutorialCheatData data;
        data.OverideStep = true;
        // The request names the slot before the wanted one: to run slot 4 it carries 3, and to run
        // slot 0 it carries -1.
        data.OverrideIndex = index - 1;
        // The task is not awaited; the frames after it give the skip time to take hold.
        runner->SkipCurrentStep(std::move(data)).Forget();
        _run.Step(5);
    }
    // A lifted widget is recognised by its own Canvas: enabled while it stands above the hider,
    // disabled once it is let down.
    Engine::Canvas* CanvasOf(Engine::Component* widget) const { return widget->GetGameObject()->GetComponent<Engine::Canvas>(); }
    // Null until the inventory presenter and its screen exist, so it also tells whether the
    // inventory has been opened.
    Gameplay::Inventory::PlayerInventoryPanel* Panel() const {
        auto* inventory = hud->PlayerInventoryPresenter();
        return inventory && inventory->Screen() ? inventory->Screen()->GetPlayerInventoryPanel() : nullptr;
    }
    // Looks the slot up by the id of the equipment the step teaches. It dereferences the panel, so
    // the inventory must have been opened before.
    Engine::Component* Slot() const { return &Panel()->GetSlotItem(static_cast<const Gameplay::Combat::EquipmentId&>(*step->EquipmentId()).StringValue()); }
    /// Skips the step and checks that nothing it raised stays.
    void SkipAndExpectEverythingBack(const std::string& stage) {
        // Running the slot after this one makes the runner skip-complete the Backpack step at
        // whatever stage it has reached.
        Jump(slot + 1);
        _run.Step(5);
        EXPECT_FALSE(screen->HiderScreen()->ActiveSelf()) << stage;
        EXPECT_FALSE(CanvasOf(screen->InventoryButton())->Enabled()) << stage;
        // A skip at the inventory button comes before the inventory was opened, when there may be
        // no slot or upgrade panel to look at.
        if (Panel()) {
            EXPECT_FALSE(CanvasOf(Slot())->Enabled()) << stage;
            EXPECT_TRUE(Panel()->GetEquipmentUpgradePanel()->CloseButton()->Interactable()) << stage;
            EXPECT_TRUE(Panel()->GetEquipmentUpgradePanel()->BackgroundButton()->Interactable()) << stage;
            // The open inventory holds the input of its own.
            hud->EndKind(Gameplay::Hud::HudScreenKind::Inventory);
        }
        // The next step's start focus holds the input for its second; then it is free.
        ASSERT_TRUE(_run.RunUntilGuidanceSettled()) << stage;
        EXPECT_FALSE(input->IsBlocked()) << stage << ": the input is free";
    }
    // Opens the inventory through the presenter and not by a click on the lifted button, so the
    // step has to notice the opening itself.
    void OpenInventory() {
        hud->RunInventoryScreen(Gameplay::Ui::ScreenOpenType::Auto);
        ASSERT_TRUE(_run.RunUntil([this] { return Panel() != nullptr; }, 300));
    }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    // These pointers are borrowed from the level and filled by SetUp; the fixture owns none of
    // them.
    Utils::Tutorial::TutorialFlow* runner = nullptr;
    T::EquipmentsTutorialStep* step = nullptr;
    int slot = -1;
    Gameplay::Hud::GameplayScreen* screen = nullptr;
    Gameplay::Hud::GameplayScreenPresenter* hud = nullptr;
    Gameplay::Player::PlayerInputService* input = nullptr;
};

TEST_F(LevelEquipmentsStepTest, TheButtonIsLiftedAboveTheHiderAndASkipThereGivesItAllBack) {
    EXPECT_TRUE(CanvasOf(screen->InventoryButton())->Enabled());
    EXPECT_TRUE(CanvasOf(screen->InventoryButton())->OverrideSorting());
    EXPECT_TRUE(input->IsBlocked());
    // The authored arrow height counts in twentieths: the shipped 5 stands the arrow 0.25 above.
    ASSERT_EQ(step->Info().ArrowPositionY(), 5);
    std::vector<Gameplay::Indicators::UiArrowView*> shown;
    // Arrow views that exist but are switched off are passed over, so the count is of arrows the
    // player could see.
    for (auto* arrow : _run.Scenes().FindObjectsOfType<Gameplay::Indicators::UiArrowView>())
        if (arrow->GetGameObject()->ActiveInHierarchy())
            shown.push_back(arrow);
    ASSERT_EQ(shown.size(), 1u) << "one screen arrow, over the button";
    const glm::vec3 offset = shown.front()->GetTransform()->Position() - screen->InventoryButton()->GetTransform()->Position();
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.25f, 1e-4f);
    SkipAndExpectEverythingBack("at the inventory button");
}

TEST_F(LevelEquipmentsStepTest, TheSlotIsLiftedOnceTheInventoryOpensAndASkipThereGivesItAllBack) {
    OpenInventory();
    // The slot's canvas comes on some frames after the inventory opens, so this wait has to come
    // before the button is checked.
    ASSERT_TRUE(_run.RunUntil([this] { return CanvasOf(Slot())->Enabled(); }, 60)) << "any way of opening moves on";
    EXPECT_FALSE(CanvasOf(screen->InventoryButton())->Enabled()) << "the button is let down";
    EXPECT_TRUE(CanvasOf(Slot())->OverrideSorting());
    SkipAndExpectEverythingBack("at the slot");
}

TEST_F(LevelEquipmentsStepTest, TheOpenPanelCannotBeClosedUntilTheUpgradeAndASkipThereUnlocksIt) {
    OpenInventory();
    const std::string id = static_cast<const Gameplay::Combat::EquipmentId&>(*step->EquipmentId()).StringValue();
    // The step must have reached the slot before the upgrade panel is opened, or the panel would
    // open at an earlier stage than the one under test.
    ASSERT_TRUE(_run.RunUntil([this] { return CanvasOf(Slot())->Enabled(); }, 60));
    Gameplay::Inventory::EquipmentUpgradePanel* upgrade = Panel()->GetEquipmentUpgradePanel();
    // The panel is run directly with the equipment's id, in place of a tap on the slot.
    upgrade->Run(id, Gameplay::Ui::ScreenOpenType::Auto, {});
    _run.Step(5);
    EXPECT_FALSE(screen->HiderScreen()->ActiveSelf()) << "the hider goes once the panel is open";
    EXPECT_FALSE(CanvasOf(Slot())->Enabled());
    // The panel has two ways out, its close button and its background, and both are locked. The
    // skip below must make both interactable again.
    EXPECT_FALSE(upgrade->CloseButton()->Interactable());
    EXPECT_FALSE(upgrade->BackgroundButton()->Interactable());
    SkipAndExpectEverythingBack("at the upgrade button");
}

} // namespace
} // namespace Tarnvale::Testing
