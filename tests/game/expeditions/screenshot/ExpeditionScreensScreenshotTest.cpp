/*
 * Runs the shipped game up to a level, opens the expeditions screen of the "Mines" group over it
 * and judges the picture by one sampled pixel. The stage picks the open type, and with it whether
 * the selection or the list is expected, and whether the language is switched first. The script
 * waits for the level, opens the screen, then sets `shown` and `sample` and asks the host to quit.
 * The cases at the end pair a stage with a colour test for that pixel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/expeditions/ui/ExpeditionHudScreens.h"
#include "game/expeditions/ui/ExpeditionsPanelView.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/startup/GameStartup.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Expeditions {
namespace {

enum class Stage { Selection, List, ListRussian };

/// The shipped game: once Level_1 runs, the HUD opens the Mines group's selection (under Cheat,
/// so its list stays closed) or the group's list by itself (its first row highlighted).
class ExpeditionScreensOverCamp : public ::Tarnvale::Testing::ShippedGameShot {
public:
    using Stage = Expeditions::Stage;
    explicit ExpeditionScreensOverCamp(Stage stage) : _stage(stage) {}

private:
    // Ends the screen through the presenter that the script stored; `_hud` is still null when the
    // script did not get as far as opening it.
    void Close() override {
        if (_hud)
            _hud->ForceStopExpeditionSelectionScreen();
    }
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        Engine::DiContainer* level = nullptr;
        // The container is null until a level runs, so it is polled once a frame. The loop has no
        // limit of its own.
        while (!level) {
            co_await Engine::Yield(ct);
            level = _shipped.Game().LevelContainer();
        }
        co_await Engine::DelayFrame(30, ct);
        // The language changes before the screen is opened, so the labels are first laid out in
        // Russian. Without localization settings or a "ru" locale the script goes on in the
        // current language.
        if (_stage == Stage::ListRussian)
            if (Engine::LocalizationSettings* strings = Engine::LocalizationSettings::Current())
                if (const Engine::Locale* russian = strings->FindLocale("ru")) {
                    strings->SetSelectedLocale(*russian);
                    co_await Engine::DelayFrame(30, ct);
                }
        auto hud = level->Resolve<Hud::GameplayScreenPresenter>();
        auto screens = level->Resolve<Ui::ExpeditionHudScreens>();
        _hud = hud.get();
        // The call is not awaited: the script has to go on while the screen is open, so it gives
        // the screen a fixed 20 frames instead.
        hud->RunExpeditionsSelectionScreen(
            _stage == Stage::Selection ? Gameplay::Ui::ScreenOpenType::Cheat : Gameplay::Ui::ScreenOpenType::RequiredClick,
            nullptr, "Mines");
        co_await Engine::DelayFrame(20, ct);
        auto* selection = screens->Selection()->Screen();
        auto* list = screens->Selection()->ExpeditionsScreenPresenter();
        if (_stage == Stage::Selection && selection && !selection->Panels().empty()) {
            // The tile's green progress fill is empty at the start: sample its dark panel.
            sample = ::Tarnvale::Testing::PointInside(selection->Panels()[0]->GetTransform(), nullptr, {0.5f, 0.95f});
            // `shown` is set here after a panel was found; if neither branch is taken, `shown` and
            // `sample` stay as they were and the game still quits.
            shown = true;
        } else if (_stage != Stage::Selection && list && list->IsRunning() && !list->ExpeditionsPanelPresenters().empty()) {
            auto& row = list->ExpeditionsPanelPresenters()[0]->View();
            co_await Engine::DelayFrame(5, ct);
            // A listed row is not enough: it must also be highlighted, five frames after it was
            // found, for the screen to count as shown.
            shown = row.IsHighlighting();
            sample = ::Tarnvale::Testing::PointInside(row.GetTransform(), "Enter", {0.5f, 0.2f});
        }
        _host->RequestQuit();
    }

    Stage _stage;
    Hud::GameplayScreenPresenter* _hud = nullptr;
};

using ::Tarnvale::Testing::Pixel;
using ShotCase = ::Tarnvale::Testing::ShotCase<Stage>;

class ExpeditionScreensScreenshot : public ::Tarnvale::Testing::ShippedGameScreenshot<ExpeditionScreensOverCamp> {};

TEST_P(ExpeditionScreensScreenshot, ShowsTheScreenOverTheCamp) {
    ShootCase(2400, "the screen did not open within the frames");
}

// The colour tests leave room for blending. A panel pixel of (60, 60, 60) sums to 180 and passes
// as dark; a button pixel of (90, 140, 95) passes as green, since 140 exceeds both 130 and 135.
INSTANTIATE_TEST_SUITE_P(
    Level1, ExpeditionScreensScreenshot,
    ::testing::Values(
        // The tile's dark panel.
        ShotCase{"expeditions-selection", Stage::Selection, [](Pixel p) { return p.r + p.g + p.b < 200; }},
        // The first row's green enter button.
        ShotCase{"expeditions-list", Stage::List, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }},
        // The same list in Russian, whose labels run longer.
        ShotCase{"expeditions-list-ru", Stage::ListRussian, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }}),
    ::Tarnvale::Testing::ShotCaseName());

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions
