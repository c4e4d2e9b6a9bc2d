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
#include "engine/ui/RectTransform.h"
#include "game/expeditions/ui/ExpeditionHudScreens.h"
#include "game/expeditions/ui/ExpeditionsPanelView.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/startup/GameStartup.h"
#include "tests/game/presentation/screenshot/PortraitScreenshot.h"

namespace Tarnvale::Gameplay::Expeditions {
namespace {

enum class Stage { Selection, List };

/// A screen point inside a part of a view under the HUD's overlay canvas, at shares of its width
/// and height from its bottom-left corner.
glm::vec2 InsideOf(Engine::Transform* view, const char* part, glm::vec2 share) {
    Engine::Transform* transform = part ? view->Find(part) : view;
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform);
    if (!rect)
        return glm::vec2(-1.0f);
    const auto corners = rect->GetWorldCorners();
    return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * share;
}

/// The shipped game: once Level_1 runs, the HUD opens the Mines group's selection (under Cheat,
/// so its list stays closed) or the group's list by itself (its first row highlighted).
class ExpeditionScreensOverCamp : public App::IGame {
public:
    explicit ExpeditionScreensOverCamp(Stage stage) : _stage(stage) {}

    void Start(App::AppHost& host) override {
        _host = &host;
        _shipped.Start(host);
        ScriptAsync(_cts.Token()).Forget();
    }
    void Stop() override {
        _cts.Cancel();
        if (_hud)
            _hud->ForceStopExpeditionSelectionScreen();
        _shipped.Stop();
    }

    bool shown = false;
    glm::vec2 sample{-1.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) {
        Engine::DiContainer* level = nullptr;
        while (!level) {
            co_await Engine::Yield(ct);
            level = _shipped.Game().LevelContainer();
        }
        co_await Engine::DelayFrame(30, ct);
        auto hud = level->Resolve<Hud::GameplayScreenPresenter>();
        auto screens = level->Resolve<Ui::ExpeditionHudScreens>();
        _hud = hud.get();
        hud->RunExpeditionsSelectionScreen(
            _stage == Stage::Selection ? Gameplay::Ui::ScreenOpenType::Cheat : Gameplay::Ui::ScreenOpenType::RequiredClick,
            nullptr, "Mines");
        co_await Engine::DelayFrame(20, ct);
        auto* selection = screens->Selection()->Screen();
        auto* list = screens->Selection()->ExpeditionsScreenPresenter();
        if (_stage == Stage::Selection && selection && !selection->Panels().empty()) {
            // The tile's green progress fill is empty at the start: sample its dark panel.
            sample = InsideOf(selection->Panels()[0]->GetTransform(), nullptr, {0.5f, 0.95f});
            shown = true;
        } else if (_stage == Stage::List && list && list->IsRunning() && !list->ExpeditionsPanelPresenters().empty()) {
            auto& row = list->ExpeditionsPanelPresenters()[0]->View();
            co_await Engine::DelayFrame(5, ct);
            shown = row.IsHighlighting();
            sample = InsideOf(row.GetTransform(), "Enter", {0.5f, 0.2f});
        }
        _host->RequestQuit();
    }

    Stage _stage;
    App::AppHost* _host = nullptr;
    App::TarnvaleGame _shipped;
    Engine::CancellationTokenSource _cts;
    Hud::GameplayScreenPresenter* _hud = nullptr;
};

using ::Tarnvale::Testing::Pixel;

struct ShotCase {
    std::string name;
    Stage stage;
    bool (*matches)(Pixel);
};

class ExpeditionScreensScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<ExpeditionScreensOverCamp>,
                                    public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ExpeditionScreensScreenshot, ShowsTheScreenOverTheCamp) {
    const auto& c = GetParam();
    const std::string png = c.name + ".png";
    Shoot(std::make_unique<ExpeditionScreensOverCamp>(c.stage), 2400, png);
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the screen did not open within the frames";
    ASSERT_TRUE(_picture->Loaded());
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / png);
    const Pixel p = At(_game->sample);
    EXPECT_TRUE(c.matches(p)) << "at " << _game->sample.x << "," << _game->sample.y << ": " << p.r << "," << p.g << ","
                              << p.b;
}

INSTANTIATE_TEST_SUITE_P(
    Level1, ExpeditionScreensScreenshot,
    ::testing::Values(
        // The tile's dark panel.
        ShotCase{"expeditions-selection", Stage::Selection, [](Pixel p) { return p.r + p.g + p.b < 200; }},
        // The first row's green enter button.
        ShotCase{"expeditions-list", Stage::List, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions
