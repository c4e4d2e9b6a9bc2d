/*
 * Takes screenshots of the sawmill plot's unlock popup in the running game, in three stages, and
 * judges each by the colour at one point. The script waits for the level, focuses the camera on
 * the plot, brings the plot to the wanted stage through the ledger and the flow, and opens the
 * popup. It then stores the sample point, sets shown and asks the host to quit. The test case
 * supplies the colour predicate for its stage.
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
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Buildings {
namespace {

enum class Stage { Price, Countdown, SpeedUp };

/// The shipped game in a fresh data folder: once Level_1 runs, the camera is asked to the sawmill
/// plot and its popup opens with 3 of its 5 Wood owned (Price); or with the price paid and the
/// countdown running (Countdown); or with the speed-up screen opened from the countdown (SpeedUp).
class UnlockAtSawmill : public ::Tarnvale::Testing::ShippedGameShot {
public:
    using Stage = Buildings::Stage;
    explicit UnlockAtSawmill(Stage stage) : _stage(stage) {}

private:
    // The view is null if the script ended before it found the plot. Dropping the handle here
    // gives up the camera request.
    void Close() override {
        if (_view)
            _view->DestroyPopup();
        _camera.reset();
    }
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        UnlockBuildingFlow* plot = nullptr;
        std::shared_ptr<Interaction::ICameraTargetingService> cameras;
        // Polls until both the plot and the camera service exist. The yield stands first in the
        // body, so the continue for a level not yet running still lets a frame pass instead of
        // spinning.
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
        // The handle is kept in a member, so it outlives the script and stays held until Close.
        _camera = cameras->Enqueue(plot->GetGameObject()->GetTransform());
        co_await Interaction::CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*_camera, ct);

        auto ledger = _shipped.Game().LevelContainer()->Resolve<Consumables::ConsumablesService>();
        auto* view = plot->GetGameObject()->GetComponent<UnlockBuildingView>();
        _view = view;
        // Three Wood leaves the price of 5 unmet, which is the state the Price stage shows.
        ledger->ChangeAmount("Wood", 3, Consumables::TransactionSource("Test", "Test"));
        if (_stage != Stage::Price) {
            // The 3 given above and these 2 make the full 5. They are brought to price entry 0
            // before the price is completed, and two frames then pass before the popup opens on
            // the countdown.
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
        // Without a popup, shown is not set, but the quit below is still requested, so the run
        // ends either way.
        if (UnlockBuildingScreen* popup = view->Screen()) {
            Engine::Transform* at = popup->GetTransform();
            switch (_stage) {
            case Stage::Price:
                // The sample points lie near an edge of their element at half height, where the
                // element's own background is expected rather than the content in its middle.
                sample = ::Tarnvale::Testing::PointInside(at, "Layout/Rows/List/Row0", {0.03f, 0.5f});
                break;
            case Stage::Countdown:
                sample = ::Tarnvale::Testing::PointInside(at, "Layout/Progress/Skip", {0.1f, 0.5f});
                break;
            case Stage::SpeedUp:
                if (view->SpeedUp() && view->SpeedUp()->Screen())
                    sample = ::Tarnvale::Testing::PointInside(view->SpeedUp()->Screen()->GetTransform(), "Card/Pay/PayButton/Enabled", {0.05f, 0.5f});
                break;
            }
            shown = true;
        }
        _host->RequestQuit();
    }

    Stage _stage;
    std::shared_ptr<Interaction::ICameraTargetingHandle> _camera;
    UnlockBuildingView* _view = nullptr;
};

using ::Tarnvale::Testing::Pixel;
using ShotCase = ::Tarnvale::Testing::ShotCase<Stage>;

class UnlockScreenshot : public ::Tarnvale::Testing::ShippedGameScreenshot<UnlockAtSawmill> {};

TEST_P(UnlockScreenshot, ShowsItsPanelOverTheSawmillPlot) {
    // The frame limit has to cover the level's start and the camera's travel as well as the
    // script's fixed waits of up to 82 frames.
    ShootCase(2400, "the popup did not open within the frames");
}

// The price predicate wants a dark pixel: 60, 60, 60 sums to 180 and passes, while 70, 70, 70 sums
// to 210 and fails. The green ones want a lead of more than 40 over both other channels: 60, 160,
// 70 passes.
INSTANTIATE_TEST_SUITE_P(
    Level1, UnlockScreenshot,
    ::testing::Values(
        // The row's dark panel.
        ShotCase{"unlock-price-popup", Stage::Price, [](Pixel p) { return p.r + p.g + p.b < 200; }},
        // The green skip button.
        ShotCase{"unlock-countdown", Stage::Countdown, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }},
        // The green pay button: the start's Crystals pay the whole skip.
        ShotCase{"speed-up-screen", Stage::SpeedUp, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }}),
    ::Tarnvale::Testing::ShotCaseName());

} // namespace
} // namespace Tarnvale::Gameplay::Buildings
