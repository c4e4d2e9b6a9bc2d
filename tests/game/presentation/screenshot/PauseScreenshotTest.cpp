/*
 * Opens the pause screen or the map in the shipped game and checks the colours of the picture
 * taken over it. The script waits for the level's HUD, presses one of two buttons, turns parts of
 * the opened screen into pixel positions and asks the host to quit. The tests read the picture at
 * those positions once Shoot has returned, so the positions must be stored before the quit
 * request.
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
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/menus/PauseScreen.h"
#include "game/presentation/minimap/MinimapScreen.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/startup/GameStartup.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Menus {
namespace {

/// The shipped game in a fresh data folder: once Level_1 runs, the HUD's pause button is pressed
/// (or, with a Compass given, its map button) and the picture is taken over the open screen.
class PauseInLevel1 : public ::Tarnvale::Testing::ShippedGameShot {
public:
    // False presses the pause button, true gives a Compass and presses the map button.
    explicit PauseInLevel1(bool map = false) : _map(map) {}


    // Set on the pause path only; the map test must not sample it.
    glm::vec2 music{-1.0f};
    // Shared by both paths: a spot on the pause card's background, or one near the map's corner.
    glm::vec2 card{-1.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        Hud::GameplayScreen* hud = nullptr;
        while (!hud) {
            co_await Engine::Yield(ct);
            if (Engine::DiContainer* level = _shipped.Game().LevelContainer())
                hud = level->TryResolve<Hud::GameplayScreen>().get();
        }
        co_await Engine::DelayFrame(30, ct);
        auto presenter = _shipped.Game().LevelContainer()->Resolve<Hud::GameplayScreenPresenter>();
        if (_map) {
            _shipped.Game().LevelContainer()->Resolve<Consumables::ConsumablesService>()->ChangeAmount(
                "Compass", 1, Consumables::TransactionSource("Test", "Test"));
            // Lets the HUD take in the new Compass before its map button is pressed.
            co_await Engine::DelayFrame(2, ct);
            hud->GetMinimapButton()->GetButton()->InvokeClick();
            co_await Engine::DelayFrame(10, ct);
            if (auto* map = dynamic_cast<Minimap::MinimapScreen*>(presenter->Presenter(Hud::HudScreenKind::Minimap)->Screen())) {
                shown = true;
                // Two percent in from the left edge and two percent below the top: a 400 x 600 map
                // with its bottom-left corner at (70, 180) gives (78, 768).
                card = Centre(map->GetTransform()->Find("Map"), {0.02f, 0.98f});
            }
            _host->RequestQuit();
            co_return;
        }
        hud->GetPauseButton()->GetButton()->InvokeClick();
        co_await Engine::DelayFrame(10, ct);
        if (auto* pause = dynamic_cast<PauseScreen*>(presenter->Presenter(Hud::HudScreenKind::Pause)->Screen())) {
            shown = true;
            music = Centre(pause->GetTransform()->Find("Card/Music/Toggle/Check"));
            // A height share of 1.6 lands above the Info part, by 0.6 of its height, on bare card
            // rather than on text. With a bottom edge at 300 and a height of 100, the point is at
            // 460.
            card = Centre(pause->GetTransform()->Find("Card/Info"), {0.5f, 1.6f});
        }
        _host->RequestQuit();
    }

    static glm::vec2 Centre(Engine::Transform* transform, glm::vec2 share = {0.5f, 0.5f}) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(transform);
        // Also covers a part that Find did not return, since casting a null pointer gives null.
        if (!rect)
            return glm::vec2(-1.0f);
        const auto corners = rect->GetWorldCorners();
        // Goes from corner 0 towards the opposite corner 2 by the share on each axis. Shares are
        // not clamped, which the pause card's sample relies on.
        return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * share;
    }

    bool _map;
};

using ::Tarnvale::Testing::Pixel;
using PauseScreenshot = ::Tarnvale::Testing::PortraitScreenshot<PauseInLevel1>;

TEST_F(PauseScreenshot, ShowsTheSettingsOverTheStilledLevel) {
    Shoot(std::make_unique<PauseInLevel1>(), 2400, "pause-screen.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the pause screen did not open within the frames";
    ASSERT_TRUE(_picture->Loaded());
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "pause-screen.png");
    const Pixel on = At(_game->music);
    // Green has to lead by a margin, so a white or grey mark fails: (60, 120, 80) passes, (200,
    // 200, 200) does not.
    EXPECT_TRUE(on.g > on.r + 40 && on.g > on.b + 20) << "music's check mark is green: " << on.r << "," << on.g << "," << on.b;
    const Pixel card = At(_game->card);
    // An upper bound this time: the card must be dark, so a bright level showing through at this
    // point would fail.
    EXPECT_LT(card.r + card.g + card.b, 200) << "the dark card: " << card.r << "," << card.g << "," << card.b;
}

TEST_F(PauseScreenshot, TheMapShowsTheCampFromAbove) {
    Shoot(std::make_unique<PauseInLevel1>(true), 2400, "minimap-level1.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the map did not open within the frames";
    ASSERT_TRUE(_picture->Loaded());
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "minimap-level1.png");
    // The map's corner shows the map camera's picture, not the screen's dark background.
    const Pixel corner = At(_game->card);
    // The three channels together must exceed 90, so (40, 45, 30) with 115 counts as the camera's
    // picture and (20, 20, 25) with 65 as background.
    EXPECT_GT(corner.r + corner.g + corner.b, 90) << corner.r << "," << corner.g << "," << corner.b;
}

} // namespace
} // namespace Tarnvale::Gameplay::Menus
