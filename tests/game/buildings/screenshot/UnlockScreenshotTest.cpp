#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/startup/GameStartup.h"
#include "tests/game/presentation/screenshot/PortraitScreenshot.h"

namespace Tarnvale::Gameplay::Buildings {
namespace {

enum class Stage { Price, Countdown, SpeedUp };

/// A screen point inside a part of a view under the HUD's overlay canvas (its world corners are
/// pixels), at shares of its width and height from its bottom-left corner.
glm::vec2 Inside(Engine::Transform* view, const char* part, glm::vec2 share) {
    Engine::Transform* transform = part ? view->Find(part) : view;
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform);
    if (!rect)
        return glm::vec2(-1.0f);
    const auto corners = rect->GetWorldCorners();
    return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * share;
}

/// The shipped game in a fresh data folder: once Level_1 runs, the camera is asked to the sawmill
/// plot and its popup opens with 3 of its 5 Wood owned (Price); or with the price paid and the
/// countdown running (Countdown); or with the speed-up screen opened from the countdown (SpeedUp).
class UnlockAtSawmill : public App::IGame {
public:
    explicit UnlockAtSawmill(Stage stage) : _stage(stage) {}

    void Start(App::AppHost& host) override {
        _host = &host;
        _shipped.Start(host);
        ScriptAsync(_cts.Token()).Forget();
    }
    void Stop() override {
        _cts.Cancel();
        // Closed while the level still runs: a screen left open at teardown keeps its run waiting.
        if (_view)
            _view->DestroyPopup();
        _camera.reset();
        _shipped.Stop();
    }

    bool shown = false;
    glm::vec2 sample{-1.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) {
        UnlockBuildingFlow* plot = nullptr;
        std::shared_ptr<Interaction::ICameraTargetingService> cameras;
        while (!plot || !cameras) {
            co_await Engine::Yield(ct);
            Engine::DiContainer* level = _shipped.Game().LevelContainer();
            if (!level)
                continue;
            cameras = level->TryResolve<Interaction::ICameraTargetingService>();
            for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
                if (Engine::GameObject* found = scene->Find("Level_1/World/SawmillPlot"))
                    plot = found->GetComponent<UnlockBuildingFlow>();
        }
        co_await Engine::DelayFrame(30, ct);
        _camera = cameras->Enqueue(plot->GetGameObject()->GetTransform());
        co_await Interaction::CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*_camera, ct);

        auto ledger = _shipped.Game().LevelContainer()->Resolve<Consumables::ConsumablesService>();
        auto* view = plot->GetGameObject()->GetComponent<UnlockBuildingView>();
        _view = view;
        ledger->ChangeAmount("Wood", 3, Consumables::TransactionSource("Test", "Test"));
        if (_stage != Stage::Price) {
            ledger->ChangeAmount("Wood", 2, Consumables::TransactionSource("Test", "Test"));
            plot->BringConsumables(0, 5);
            plot->CompletePrice();
            co_await Engine::DelayFrame(2, ct);
        }
        view->ShowPopup();
        co_await Engine::DelayFrame(40, ct); // the popup's opening animation
        if (_stage == Stage::SpeedUp) {
            view->OpenSpeedUp();
            co_await Engine::DelayFrame(10, ct);
        }
        if (UnlockBuildingScreen* popup = view->Screen()) {
            Engine::Transform* at = popup->GetTransform();
            switch (_stage) {
            case Stage::Price:
                sample = Inside(at, "Layout/Rows/List/Row0", {0.03f, 0.5f});
                break;
            case Stage::Countdown:
                sample = Inside(at, "Layout/Progress/Skip", {0.1f, 0.5f});
                break;
            case Stage::SpeedUp:
                if (view->SpeedUp() && view->SpeedUp()->Screen())
                    sample = Inside(view->SpeedUp()->Screen()->GetTransform(), "Card/Pay/PayButton/Enabled", {0.05f, 0.5f});
                break;
            }
            shown = true;
        }
        _host->RequestQuit();
    }

    Stage _stage;
    App::AppHost* _host = nullptr;
    App::TarnvaleGame _shipped;
    Engine::CancellationTokenSource _cts;
    std::shared_ptr<Interaction::ICameraTargetingHandle> _camera;
    UnlockBuildingView* _view = nullptr;
};

using ::Tarnvale::Testing::Pixel;

struct ShotCase {
    std::string name;
    Stage stage;
    bool (*matches)(Pixel);
};

class UnlockScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<UnlockAtSawmill>,
                         public ::testing::WithParamInterface<ShotCase> {};

TEST_P(UnlockScreenshot, ShowsItsPanelOverTheSawmillPlot) {
    const auto& c = GetParam();
    const std::string png = c.name + ".png";
    Shoot(std::make_unique<UnlockAtSawmill>(c.stage), 2400, png);
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the popup did not open within the frames";
    ASSERT_TRUE(_picture->Loaded());
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / png);
    const Pixel p = At(_game->sample);
    EXPECT_TRUE(c.matches(p)) << "at " << _game->sample.x << "," << _game->sample.y << ": " << p.r << "," << p.g << ","
                              << p.b;
}

INSTANTIATE_TEST_SUITE_P(
    Level1, UnlockScreenshot,
    ::testing::Values(
        // The row's dark panel.
        ShotCase{"unlock-price-popup", Stage::Price, [](Pixel p) { return p.r + p.g + p.b < 200; }},
        // The green skip button.
        ShotCase{"unlock-countdown", Stage::Countdown, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }},
        // The green pay button: the start's Crystals pay the whole skip.
        ShotCase{"speed-up-screen", Stage::SpeedUp, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

} // namespace
} // namespace Tarnvale::Gameplay::Buildings
