/*
 * Takes pictures of two craft popups in the shipped game and checks one pixel of each. A script
 * coroutine waits for the level, unlocks the plot, points the camera at the building, opens its
 * popup and then picks a sample point before asking the host to quit. The steps depend on each
 * other: the craft flow is looked up after the unlock, and the popup's elements are measured after
 * its opening animation.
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
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/buildings/craft/CraftBuildingView.h"
#include "game/buildings/craft/GasBuildingView.h"
#include "engine/ui/Slider.h"
#include "game/buildings/craft/ui/CraftBuildingScreen.h"
#include "game/buildings/craft/ui/CraftPopupPanel.h"
#include "game/buildings/craft/ui/GasBuildingScreen.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/PlayerInteraction.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Buildings {
namespace {

// The value decides the plot and building paths, how the popup is opened and which element is
// sampled.
enum class CraftShot { SawmillIdle, PumpCount };

/// The shipped game in a fresh data folder: once Level_1 runs, the plot is claimed, the camera is
/// asked to the building and its popup opens: the Sawmill's idle panel with 13 Wood owned (the
/// slider spans three batches), or the repaired pump's count 150 s into its batch.
class CraftAtBase : public ::Tarnvale::Testing::ShippedGameShot {
public:
    using Stage = CraftShot;
    explicit CraftAtBase(CraftShot shot) : _shot(shot) {}

private:
    // Either view may still be null, as a run sets at most one of them and may end before that.
    void Close() override {
        if (_craft)
            _craft->DestroyPopup();
        if (_gas)
            _gas->DestroyPopup();
        _camera.reset();
    }
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        const bool sawmill = _shot == CraftShot::SawmillIdle;
        const std::string plotPath = sawmill ? "Level_1/World/SawmillPlot" : "Level_1/World/PumpRepair";
        const std::string buildingPath = plotPath + (sawmill ? "/Building/Sawmill" : "/Building/FuelPump");
        UnlockBuildingFlow* plot = nullptr;
        std::shared_ptr<Interaction::ICameraTargetingService> cameras;
        // Level container, camera service and plot appear at different times, so they are polled
        // together. The yield comes first in the loop so that the `continue` below still lets a
        // frame pass.
        while (!plot || !cameras) {
            co_await Engine::Yield(ct);
            Engine::DiContainer* level = _shipped.Game().LevelContainer();
            if (!level)
                continue;
            cameras = level->TryResolve<Interaction::ICameraTargetingService>();
            for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
                if (Engine::GameObject* found = scene->Find(plotPath))
                    plot = found->GetComponent<UnlockBuildingFlow>();
        }
        co_await Engine::DelayFrame(30, ct);
        // The plot is taken through Claim to Unlocked by setting its states directly, without
        // paying for it.
        plot->SetState(UnlockBuildingStates::Claim);
        plot->SetState(UnlockBuildingStates::Unlocked);
        CraftBuildingFlow* flow = nullptr;
        for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
            if (Engine::GameObject* found = scene->Find(buildingPath))
                flow = found->GetComponent<CraftBuildingFlow>();
        // Being found in the scene is not enough: the flow must be initialised before its view or
        // its timer is used.
        while (!flow->IsInited())
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(150, ct); // the unlock's camera cut-in
        // The handle is kept in a member, so it lasts through the shot and is released in Close().
        _camera = cameras->Enqueue(flow->GetGameObject()->GetTransform());
        co_await Interaction::CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*_camera, ct);

        auto ledger = _shipped.Game().LevelContainer()->Resolve<Consumables::ConsumablesService>();
        if (sawmill) {
            ledger->ChangeAmount("Wood", 13, Consumables::TransactionSource("Test", "Test"));
            _craft = flow->GetGameObject()->GetComponent<CraftBuildingView>();
            _craft->ShowPopup(false);
            if (CraftBuildingScreen* screen = _craft->Screen())
                screen->CraftPanel()->AmountSlider()->SetValue(2);
        } else {
            // Moves the batch 150 s on without waiting for it, which leaves two units ready to
            // collect.
            flow->SpeedUp(150);
            _gas = flow->GetGameObject()->GetComponent<GasBuildingView>();
            // The player at the pump: its count shows.
            CraftBuildingInteractable* zone = nullptr;
            Interaction::IInteractAgent* player = nullptr;
            for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
                for (Engine::GameObject* root : scene->GetRootGameObjects())
                    for (auto* found : root->GetComponentsInChildren<Player::PlayerInteraction>(false))
                        player = found;
            // Unlike the Sawmill's popup, this one is not opened by a direct call: the player's
            // interaction with the zone brings it up, and the task is stored so that it stays
            // alive during the shot.
            if (flow->TryGet(zone) && player)
                _stay = zone->InteractAsync(*player, ct);
        }
        co_await Engine::DelayFrame(40, ct); // the popup's opening animation
        // A sample point and `shown` are set only if the popup's screen exists; otherwise `shown`
        // is left as it was.
        if (_craft && _craft->Screen()) {
            sample = ::Tarnvale::Testing::PointInside(_craft->Screen()->GetTransform(), "Idle/Amount/Slider/Fill", {0.5f, 0.5f});
            shown = true;
        }
        if (_gas && _gas->Screen()) {
            sample = ::Tarnvale::Testing::PointInside(_gas->Screen()->GetTransform(), "Work/Collect", {0.1f, 0.5f});
            shown = true;
        }
        // Reached whether or not a popup appeared, so the host does not keep running after the
        // script.
        _host->RequestQuit();
    }

    CraftShot _shot;
    std::shared_ptr<Interaction::ICameraTargetingHandle> _camera;
    CraftBuildingView* _craft = nullptr;
    GasBuildingView* _gas = nullptr;
    Engine::Task<> _stay;
};

using ::Tarnvale::Testing::Pixel;
using CraftShotCase = ::Tarnvale::Testing::ShotCase<CraftShot>;

class CraftScreenshot : public ::Tarnvale::Testing::ShippedGameScreenshot<CraftAtBase> {};

TEST_P(CraftScreenshot, ShowsThePopupOverTheBuilding) {
    // 2400 is the frame limit for the whole script, including its fixed waits of 30, 150 and 40
    // frames.
    ShootCase(2400, "the popup did not open within the frames");
}

// Both checks want green to lead red and blue by more than 40: a pixel of 60, 180, 70 passes,
// while 150, 180, 70 fails because green leads red by only 30.
INSTANTIATE_TEST_SUITE_P(
    Level1, CraftScreenshot,
    ::testing::Values(
        // The slider's green fill.
        CraftShotCase{"craft-idle-popup", CraftShot::SawmillIdle, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }},
        // The green collect button: two units are ready.
        CraftShotCase{"gas-popup", CraftShot::PumpCount, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }}),
    ::Tarnvale::Testing::ShotCaseName());

} // namespace
} // namespace Tarnvale::Gameplay::Buildings
