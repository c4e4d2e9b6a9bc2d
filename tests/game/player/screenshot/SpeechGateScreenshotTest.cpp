/*
 * Checks that stepping into a gate makes a speech bubble appear, sends the player back and leaves
 * the camera on the player. The script in GateInLevel polls until the player exists, teleports it,
 * waits for the bubble and records the state in public fields before asking the host to quit. The
 * test reads those fields once Shoot has returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/startup/GameStartup.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Player {
namespace {

/// Level_1 as it starts; the player steps into the road-out gate without the security form and
/// the picture is taken while the gate's bubble speaks over the player, the camera on the player.
class GateInLevel : public ::Tarnvale::Testing::ShippedGameShot {
public:
    bool cameraOnPlayer = false;
    float playerZ = 0.0f;

private:
    // Gives null while the level container, the world service or the player is absent, so the
    // script can poll it once a frame.
    PlayerFlow* FindPlayer() {
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<PlayerFlow>() : nullptr;
    }
    // Looks through the roots of the scene that holds the main camera. A SpeechScreen that exists
    // but is inactive in the hierarchy doesn't count.
    bool BubbleShown() {
        Engine::Camera* camera = Engine::Camera::Main();
        if (!camera)
            return false;
        for (Engine::GameObject* root : camera->GetGameObject()->GetScene()->GetRootGameObjects())
            for (auto* screen : root->GetComponentsInChildren<Ui::SpeechScreen>(false))
                if (screen->GetGameObject()->ActiveInHierarchy())
                    return true;
        return false;
    }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        PlayerFlow* player = nullptr;
        while (!(player = FindPlayer()))
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(40, ct);
        // The player lands at z = 11 and the test expects it near 8.5 at the end, so it has to be
        // moved back about 2.5 units after this. The quaternion is the identity, with w first.
        player->Motion()->Teleport({0, 0, 11.0f}, glm::quat(1, 0, 0, 0));
        // The wait is limited to 900 frames, so the script still reaches its quit request when no
        // bubble appears.
        for (int frame = 0; frame < 900 && !BubbleShown(); ++frame)
            co_await Engine::Yield(ct);
        // The bubble fades in.
        co_await Engine::DelayFrame(30, ct);
        playerZ = player->GetTransform()->Position().z;
        cameraOnPlayer = _shipped.Game().LevelContainer()->Resolve<Interaction::ICameraTargetingService>()->IsRunningTarget(
            player->GetTransform());
        // Asked again after the fade delay: a bubble that has already gone by now counts as not
        // shown.
        shown = BubbleShown();
        _host->RequestQuit();
    }

};

class SpeechGateScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<GateInLevel> {};

TEST_F(SpeechGateScreenshot, TheRoadOutGateSpeaksOverThePlayerWithTheCameraOnThePlayer) {
    Shoot(std::make_unique<GateInLevel>(), 2400, "speech-gate-level1.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "speech-gate-level1.png");
    ASSERT_EQ(_exitCode, 0);
    EXPECT_TRUE(_game->shown) << "the bubble over the player";
    EXPECT_TRUE(_game->cameraOnPlayer);
    EXPECT_NEAR(_game->playerZ, 8.5f, 0.15f) << "walked back to the gate's point";
    ASSERT_TRUE(_picture->Loaded());
}

} // namespace
} // namespace Tarnvale::Gameplay::Player
