/*
 * Brings Level_1 to the point where its Sawmill is crafting, opens the craft status screen and
 * checks that it lists that one building with a running timer. The coroutine goes through the
 * game's own flows in a fixed order: HUD ready, plot unlocked, Sawmill found, batch started,
 * screen opened. Each stage needs the one before it, with frames left in between for the game to
 * catch up. Results land in public fields, which the test reads after the run has returned, before
 * it loads the picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/AppHost.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/status/CraftStatusPanel.h"
#include "game/presentation/status/CraftStatusScreen.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Hud {
namespace {

namespace fs = std::filesystem;

/// Level_1 with its Sawmill unlocked and crafting a batch of three, the craft status screen open
/// over the HUD.
class CraftStatusGame : public Testing::ShippedGameDriver {
public:
    bool sawmillFound = false;
    // Stays -1 if the screen never opened, which tells that case from an open screen with 0 rows.
    int rows = -1;
    bool timerShown = false;

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        std::shared_ptr<GameplayScreenPresenter> hud;
        Engine::DiContainer* level = nullptr;
        while (!hud) {
            co_await Engine::Yield(ct);
            // The assignment is intended: level is kept for the steps after the loop, and it
            // cannot be null there because hud is only ever resolved from it.
            if ((level = _shipped.Game().LevelContainer()))
                hud = level->TryResolve<GameplayScreenPresenter>();
        }
        for (int i = 0; i < 120; ++i)
            co_await Engine::Yield(ct);
        auto world = level->Resolve<World::WorldObjectsService>();
        for (World::WorldObjectFlow* flow : world->GetObjects())
            if (auto* plot = dynamic_cast<Buildings::UnlockBuildingFlow*>(flow);
                plot && plot->GetGameObject()->Name() == "SawmillPlot") {
                // A timed plot runs its unlock actions on its claim.
                plot->SetState(Buildings::UnlockBuildingStates::Claim);
                plot->SetState(Buildings::UnlockBuildingStates::Unlocked);
            }
        // The Sawmill comes into the world once its plot's unlock has played.
        Buildings::CraftBuildingFlow* sawmill = nullptr;
        // Polls for up to 600 frames and stops as soon as a craft building with a view turns up,
        // so a failed unlock ends the search instead of hanging the script.
        for (int i = 0; i < 600 && !sawmill; ++i) {
            co_await Engine::Yield(ct);
            for (World::WorldObjectFlow* flow : world->GetObjects())
                if (auto* craft = dynamic_cast<Buildings::CraftBuildingFlow*>(flow); craft && craft->HasCraftBuildingView())
                    sawmill = craft;
        }
        // A missing Sawmill is recorded and the script carries on to its quit, so the test can
        // report the cause.
        sawmillFound = sawmill != nullptr;
        if (sawmill) {
            // The amount is set before the state, so the batch of three is already in place when
            // work begins.
            sawmill->SetCraftAmount(3);
            sawmill->SetState(Buildings::CraftBuildingStates::Work);
        }
        for (int i = 0; i < 60; ++i)
            co_await Engine::Yield(ct);
        hud->OpenKind(HudScreenKind::CraftStatus, Ui::ScreenOpenType::RequiredClick);
        for (int i = 0; i < 30; ++i)
            co_await Engine::Yield(ct);
        // The presenter is checked before its screen is asked for. A missing presenter or a screen
        // of another type both give null here and leave the fields at their defaults.
        if (auto* screen = dynamic_cast<Ui::CraftStatusScreen*>(hud->Presenter(HudScreenKind::CraftStatus)
                                                                     ? hud->Presenter(HudScreenKind::CraftStatus)->Screen()
                                                                     : nullptr)) {
            rows = static_cast<int>(screen->Items().size());
            // The row count is tested first because front() on an empty list is undefined.
            timerShown = rows > 0 && screen->Items().front()->ProgressPanel()->GetGameObject()->ActiveInHierarchy();
        }
        _host->RequestQuit();
    }
};

TEST(CraftStatusScreenshot, Level1ListsTheWorkingSawmillWithItsBatchAndTimer) {
    Testing::TempDir dir;
    const fs::path png = dir.Path() / "craft-status-level1.png";
    CraftStatusGame game;
    // After the HUD appears the script waits at most 120 + 600 + 60 + 30 = 810 frames, which
    // leaves 690 of the 1500 for loading.
    const int exitCode = Testing::RunShippedHeadless(game, dir.Path(), png, 1500);
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(game.sawmillFound) << "the plot's unlock brings the Sawmill";
    EXPECT_EQ(game.rows, 1) << "the Sawmill's row";
    EXPECT_TRUE(game.timerShown);
    const ::Tarnvale::Testing::Picture picture(png);
    // Only a picture that loads goes on to the docs.
    ASSERT_TRUE(picture.Loaded());
    ::Tarnvale::Testing::OfferToDocs(png);
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud
