/*
 * Runs the shipped game headless up to a chosen screen, then checks what that screen showed. A
 * coroutine plays beside the game: it waits for the level's HUD, branches on the shot, opens its
 * screen, copies the results into public fields and asks the host to quit. Each test hands such a
 * game to Shoot, which returns only when the run has ended, and then reads those fields. The exit
 * code and `shown` are asserted first, because the other fields keep their starting values if the
 * script never got that far.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/info/FindsScreen.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/BaseButton.h"
#include "game/presentation/inventory/PlayerInventoryConsumablesPanel.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "game/startup/GameStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Inventory {
namespace {

/// The shipped game in a fresh data folder: once Level_1 runs, the player carries the Axe, the
/// backpack and the helmet are owned, Wood 12 and Stone 3 given, and the HUD's inventory button pressed (or the Compass's
/// finds screen opened); the picture is taken over the open screen.
class InventoryInLevel1 : public ::Tarnvale::Testing::ShippedGameShot {
public:
    enum class Shot { Inventory, Compass, Tape };
    explicit InventoryInLevel1(Shot shot) : _shot(shot) {}


    bool buttonShown = false;
    std::vector<std::string> listed;
    // A sprite name rather than a file: the Compass's still picture, or the tape's current video
    // frame.
    std::string picture;
    // Counted from zero; -1 stays when the tape's screen never came up.
    int frame = -1;
    // The middle of the backpack slot's icon in screen pixels, taken while the screen is open so
    // that the test can sample the finished picture there.
    glm::vec2 slot{-1.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        Hud::GameplayScreen* hud = nullptr;
        // The level container is null until a level exists, and the HUD may not resolve at once,
        // so both are tried again each frame. Passing the token ties the wait to Stop, which
        // cancels it.
        while (!hud) {
            co_await Engine::Yield(ct);
            if (Engine::DiContainer* level = _shipped.Game().LevelContainer())
                hud = level->TryResolve<Hud::GameplayScreen>().get();
        }
        co_await Engine::DelayFrame(30, ct);
        Engine::DiContainer& level = *_shipped.Game().LevelContainer();
        auto presenter = level.Resolve<Hud::GameplayScreenPresenter>();
        auto ledger = level.Resolve<Consumables::ConsumablesService>();
        if (_shot == Shot::Tape) {
            const Consumables::ConsumableData* tape = ledger->Data().GetData("Tape");
            // The finds screens are opened straight through the presenter, so these two branches
            // need no item in the ledger, only its data entry.
            presenter->RunFindsVideo(*tape, Ui::ScreenOpenType::Auto, false, glm::vec3(0.0f));
            // Long enough for the recording to move on: 40 frames at 60 a second are about 0.67 s.
            co_await Engine::DelayFrame(40, ct);
            // A missing or different screen makes the cast null, which leaves `shown` false and
            // lets the test fail with its own message.
            if (auto* video = dynamic_cast<Info::FindsScreenVideo*>(presenter->Presenter(Hud::HudScreenKind::FindsVideo)->Screen())) {
                shown = true;
                // The index and the sprite name are read with no wait between them, so they
                // describe the same video frame and can be compared.
                frame = video->GetVideoPlayer()->FrameIndex();
                picture = video->GetVideoPlayer()->Target()->SpriteName();
            }
            // Reached whether or not the screen was found, so a failed opening ends the run here
            // instead of using up the frame limit.
            _host->RequestQuit();
            co_return;
        }
        if (_shot == Shot::Compass) {
            const Consumables::ConsumableData* compass = ledger->Data().GetData("Compass");
            presenter->RunFinds(*compass, Ui::ScreenOpenType::Auto, false, glm::vec3(0.0f));
            co_await Engine::DelayFrame(10, ct);
            if (auto* finds = dynamic_cast<Info::FindsScreen*>(presenter->Presenter(Hud::HudScreenKind::Finds)->Screen())) {
                shown = true;
                picture = finds->Picture()->SpriteName();
            }
            _host->RequestQuit();
            co_return;
        }
        // The inventory opens once the player carries its weapon, as the camp's pickup gives it.
        if (auto* player = level.Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Player::PlayerFlow>()) {
            Combat::WeaponAgent* carrier = nullptr;
            if (player->TryGet(carrier))
                carrier->TryAddWeapon("Axe");
        }
        // The weapon is given first and gets a few frames before the equipment changes, since the
        // inventory opens only for a player who carries one.
        co_await Engine::DelayFrame(3, ct);
        auto equipments = level.Resolve<Combat::EquipmentsService>();
        // Must come before the button is looked at: owning the backpack is what brings the
        // inventory button up.
        equipments->TryEquipmentLevelChange("Backpack", 0);
        equipments->TryEquipmentLevelChange("Helmet", 1);
        const Consumables::TransactionSource source("Test", "Test");
        // The data folder is fresh, so these are the exact totals the rows should show; two
        // different amounts also reveal rows with swapped numbers.
        ledger->ChangeAmount("Wood", 12, source);
        ledger->ChangeAmount("Stone", 3, source);
        co_await Engine::DelayFrame(5, ct);
        // Recorded before the click, because the click is invoked in code and says nothing about
        // whether a player could see the button.
        buttonShown = hud->InventoryButton()->GetGameObject()->ActiveInHierarchy();
        hud->InventoryButton()->GetButton()->InvokeClick();
        co_await Engine::DelayFrame(20, ct);
        if (auto* screen = dynamic_cast<PlayerInventoryScreen*>(presenter->Presenter(Hud::HudScreenKind::Inventory)->Screen())) {
            shown = true;
            // Each row becomes its icon's sprite name, a space and the amount as displayed, such
            // as "Icon_Wood 12". The child paths must match the row's template, as the found
            // objects are used directly.
            for (const auto& item : screen->ConsumablesPanel()->Items())
                listed.push_back(item->GetTransform()->Find("Button/Icon")->GetGameObject()->GetComponent<Engine::Image>()->SpriteName() +
                                 " " + item->GetTransform()->Find("AmountStorage/Amount")->GetGameObject()->GetComponent<Engine::Text>()->GetText());
            slot = Centre(screen->GetTransform()->Find("Equipment/Slots/Backpack/Icon"));
        }
        _host->RequestQuit();
    }

    static glm::vec2 Centre(Engine::Transform* transform) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(transform);
        if (!rect)
            return glm::vec2(-1.0f);
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their average is the middle: (100, 200) and (140, 260)
        // give (120, 230).
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    Shot _shot;
};

using ::Tarnvale::Testing::Pixel;
using InventoryScreenshot = ::Tarnvale::Testing::PortraitScreenshot<InventoryInLevel1>;

TEST_F(InventoryScreenshot, TheInventoryListsTheResourcesAndShowsTheOwnedEquipment) {
    // 2400 is an upper limit on the frames; the script normally quits well before it.
    Shoot(std::make_unique<InventoryInLevel1>(InventoryInLevel1::Shot::Inventory), 2400, "inventory-level1.png");
    ASSERT_EQ(_exitCode, 0);
    EXPECT_TRUE(_game->buttonShown) << "owning the backpack shows the inventory button";
    ASSERT_TRUE(_game->shown) << "the inventory did not open within the frames";
    ASSERT_TRUE(_picture->Loaded());
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "inventory-level1.png");
    // Compares order as well as content, so an extra row or Stone ahead of Wood fails too.
    EXPECT_EQ(_game->listed, (std::vector<std::string>{"Icon_Wood 12", "Icon_Stone 3"}));
    // The backpack's icon over the slot's dark panel.
    const Pixel icon = At(_game->slot);
    // The sum tells a lit icon from the dark panel without fixing a colour: (60, 50, 45) gives 155
    // and passes, (30, 30, 30) gives 90 and fails.
    EXPECT_GT(icon.r + icon.g + icon.b, 150) << icon.r << "," << icon.g << "," << icon.b;
}

// Checks the sprite the screen holds, not a pixel, so the saved picture only serves the docs here.
TEST_F(InventoryScreenshot, TheCompassFindShowsItsPicture) {
    Shoot(std::make_unique<InventoryInLevel1>(InventoryInLevel1::Shot::Compass), 2400, "finds-compass.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the finds screen did not open within the frames";
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "finds-compass.png");
    EXPECT_EQ(_game->picture, "Icon_Compass");
}

TEST_F(InventoryScreenshot, TheTapePlaysItsRecording) {
    Shoot(std::make_unique<InventoryInLevel1>(InventoryInLevel1::Shot::Tape), 2400, "finds-tape.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the video finds screen did not open within the frames";
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "finds-tape.png");
    // Index 0 would mean that the video opened but never advanced.
    EXPECT_GE(_game->frame, 1) << "two thirds of a second in, past the first frame";
    // Sprite names count from one while the index counts from zero: index 19 must show
    // "Video_Tape_20".
    EXPECT_EQ(_game->picture, "Video_Tape_" + std::to_string(_game->frame + 1));
}

} // namespace
} // namespace Tarnvale::Gameplay::Inventory
