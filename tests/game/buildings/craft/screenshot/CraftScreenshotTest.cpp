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
#include "tests/game/presentation/screenshot/PortraitScreenshot.h"

namespace Tarnvale::Gameplay::Buildings {
namespace {

enum class CraftShot { SawmillIdle, PumpCount };

/// A screen point inside a part of a view under the HUD's overlay canvas (its world corners are
/// pixels), at shares of its width and height from its bottom-left corner.
glm::vec2 InsideCraftPopup(Engine::Transform* view, const char* part, glm::vec2 share) {
    Engine::Transform* transform = part ? view->Find(part) : view;
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform);
    if (!rect)
        return glm::vec2(-1.0f);
    const auto corners = rect->GetWorldCorners();
    return glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * share;
}

/// The shipped game in a fresh data folder: once Level_1 runs, the plot is claimed, the camera is
/// asked to the building and its popup opens: the Sawmill's idle panel with 13 Wood owned (the
/// slider spans three batches), or the repaired pump's count 150 s into its batch.
class CraftAtBase : public App::IGame {
public:
    explicit CraftAtBase(CraftShot shot) : _shot(shot) {}

    void Start(App::AppHost& host) override {
        _host = &host;
        _shipped.Start(host);
        ScriptAsync(_cts.Token()).Forget();
    }
    void Stop() override {
        _cts.Cancel();
        // Closed while the level still runs: a screen left open at teardown keeps its run waiting.
        if (_craft)
            _craft->DestroyPopup();
        if (_gas)
            _gas->DestroyPopup();
        _camera.reset();
        _shipped.Stop();
    }

    bool shown = false;
    glm::vec2 sample{-1.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) {
        const bool sawmill = _shot == CraftShot::SawmillIdle;
        const std::string plotPath = sawmill ? "Level_1/World/SawmillPlot" : "Level_1/World/PumpRepair";
        const std::string buildingPath = plotPath + (sawmill ? "/Building/Sawmill" : "/Building/FuelPump");
        UnlockBuildingFlow* plot = nullptr;
        std::shared_ptr<Interaction::ICameraTargetingService> cameras;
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
        plot->SetState(UnlockBuildingStates::Claim);
        plot->SetState(UnlockBuildingStates::Unlocked);
        CraftBuildingFlow* flow = nullptr;
        for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
            if (Engine::GameObject* found = scene->Find(buildingPath))
                flow = found->GetComponent<CraftBuildingFlow>();
        while (!flow->IsInited())
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(150, ct); // the unlock's camera cut-in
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
            flow->SpeedUp(150);
            _gas = flow->GetGameObject()->GetComponent<GasBuildingView>();
            // The player at the pump: its count shows.
            CraftBuildingInteractable* zone = nullptr;
            Interaction::IInteractAgent* player = nullptr;
            for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
                for (Engine::GameObject* root : scene->GetRootGameObjects())
                    for (auto* found : root->GetComponentsInChildren<Player::PlayerInteraction>(false))
                        player = found;
            if (flow->TryGet(zone) && player)
                _stay = zone->InteractAsync(*player, _cts.Token());
        }
        co_await Engine::DelayFrame(40, ct); // the popup's opening animation
        if (_craft && _craft->Screen()) {
            sample = InsideCraftPopup(_craft->Screen()->GetTransform(), "Idle/Amount/Slider/Fill", {0.5f, 0.5f});
            shown = true;
        }
        if (_gas && _gas->Screen()) {
            sample = InsideCraftPopup(_gas->Screen()->GetTransform(), "Work/Collect", {0.1f, 0.5f});
            shown = true;
        }
        _host->RequestQuit();
    }

    CraftShot _shot;
    App::AppHost* _host = nullptr;
    App::TarnvaleGame _shipped;
    Engine::CancellationTokenSource _cts;
    std::shared_ptr<Interaction::ICameraTargetingHandle> _camera;
    CraftBuildingView* _craft = nullptr;
    GasBuildingView* _gas = nullptr;
    Engine::Task<> _stay;
};

using ::Tarnvale::Testing::Pixel;

struct CraftShotCase {
    std::string name;
    CraftShot shot;
    bool (*matches)(Pixel);
};

class CraftScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<CraftAtBase>,
                        public ::testing::WithParamInterface<CraftShotCase> {};

TEST_P(CraftScreenshot, ShowsThePopupOverTheBuilding) {
    const auto& c = GetParam();
    const std::string png = c.name + ".png";
    Shoot(std::make_unique<CraftAtBase>(c.shot), 2400, png);
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the popup did not open within the frames";
    ASSERT_TRUE(_picture->Loaded());
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / png);
    const Pixel p = At(_game->sample);
    EXPECT_TRUE(c.matches(p)) << "at " << _game->sample.x << "," << _game->sample.y << ": " << p.r << "," << p.g << ","
                              << p.b;
}

INSTANTIATE_TEST_SUITE_P(
    Level1, CraftScreenshot,
    ::testing::Values(
        // The slider's green fill.
        CraftShotCase{"craft-idle-popup", CraftShot::SawmillIdle, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }},
        // The green collect button: two units are ready.
        CraftShotCase{"gas-popup", CraftShot::PumpCount, [](Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

} // namespace
} // namespace Tarnvale::Gameplay::Buildings
