/*
 * Turns on several of Level_1's progress widgets in one run and checks that they are all visible
 * together. The coroutine waits for the HUD, unlocks a building so that the Mines button appears,
 * points the tutorial hand at it, starts the speed-up booster and switches on the weapon booster's
 * offer. It reads visibility into flags only after a few more frames, then quits. The unlock has
 * to come before the button is looked at, and the hand needs the button. The test checks the flags
 * first and the picture last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/AppHost.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/startup/GameStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Hud {
namespace {

namespace fs = std::filesystem;

/// Level_1 with its progress widgets scripted on: the garage unlocked (so the Mines button shows),
/// the hand over that button, the speed-up timer and the damage booster's free offer.
class HudProgressGame : public Testing::ShippedGameDriver {
public:
    // All flags start false, so a script that stops before its end fails the test instead of
    // passing by default.
    bool minesShown = false;
    bool handOnMines = false;
    bool speedUpShown = false;
    bool freeOfferShown = false;

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        std::shared_ptr<GameplayScreenPresenter> hud;
        Engine::DiContainer* level = nullptr;
        while (!hud) {
            co_await Engine::Yield(ct);
            // Keeps the container for the later steps; a resolved hud implies that level is set.
            if ((level = _shipped.Game().LevelContainer()))
                hud = level->TryResolve<GameplayScreenPresenter>();
        }
        for (int i = 0; i < 120; ++i)
            co_await Engine::Yield(ct);
        // The building is picked by its guid, and flows without an id are skipped before theirs is
        // read. The parse result is dereferenced unchecked, so the literal must remain a valid
        // guid.
        for (World::WorldObjectFlow* flow : level->Resolve<World::WorldObjectsService>()->GetObjects())
            if (auto* unlock = dynamic_cast<Buildings::UnlockBuildingFlow*>(flow);
                unlock && unlock->Id() && unlock->Id()->GetGuid() == *Core::Guid::TryParse("6697dc508df14f83b3713ee3ac01b8c8"))
                unlock->ForceUnlock();
        // Gives the HUD a few frames to react to the unlock before the button's state is read.
        for (int i = 0; i < 5; ++i)
            co_await Engine::Yield(ct);
        auto screen = level->Resolve<GameplayScreen>();
        ExpeditionsButton* mines = screen->ExpeditionsButtonOf("Mines");
        minesShown = mines && mines->IsActive();
        // The focus task is not awaited: Forget lets it run beside the script, so the hand is
        // still up when the flags are read and the run ends.
        if (mines)
            hud->TutorialFocusNotification(1, dynamic_cast<Engine::RectTransform*>(mines->GetTransform()), ct).Forget();
        // The speed-up booster itself runs; its panel follows it.
        level->Resolve<Buildings::BoosterService>()->SpeedUpBooster().ActiveBooster();
        // The offer is switched on at the widget itself, so this covers how it is drawn and not
        // when the game would make it.
        if (WeaponBoosterButton* offer = screen->WeaponBoosterButton()) {
            offer->SetActive(true);
            offer->FreeButton()->SetActive(true);
            offer->SetAmount("3");
        }
        for (int i = 0; i < 20; ++i)
            co_await Engine::Yield(ct);
        // The pointer is looked up below the Mines button, so a hand playing over some other
        // widget does not count. A missing button ends the test before anything is dereferenced.
        handOnMines = mines && screen->HandAnimatorIsPlaying() &&
                      mines->GetTransform()->Find("Hand/Pointer") != nullptr &&
                      mines->GetTransform()->Find("Hand/Pointer")->GetGameObject()->ActiveInHierarchy();
        // ActiveInHierarchy also takes the parents into account: a panel that is on under a hidden
        // parent counts as not shown.
        speedUpShown = screen->SpeedUpBoosterPanel()->GetGameObject()->ActiveInHierarchy();
        freeOfferShown = screen->WeaponBoosterButton()->FreeButton()->GetGameObject()->ActiveInHierarchy();
        _host->RequestQuit();
    }
};

TEST(HudProgressScreenshot, Level1ShowsTheExpeditionsButtonUnderTheHandAndTheBoosterWidgets) {
    Testing::TempDir dir;
    const fs::path png = dir.Path() / "hud-level1-progress.png";
    HudProgressGame game;
    const int exitCode = Testing::RunShippedHeadless(game, dir.Path(), png, 1500);
    EXPECT_EQ(exitCode, 0);
    // These are EXPECTs so that one run reports every widget that failed to show.
    EXPECT_TRUE(game.minesShown) << "the Mines button shows once the garage is unlocked";
    EXPECT_TRUE(game.handOnMines) << "the hand points at it";
    EXPECT_TRUE(game.speedUpShown);
    EXPECT_TRUE(game.freeOfferShown);
    const ::Tarnvale::Testing::Picture picture(png);
    // The picture has to load before it is offered to the docs.
    ASSERT_TRUE(picture.Loaded());
    ::Tarnvale::Testing::OfferToDocs(png);
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud
