#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/CleanerVisual.h"
#include "game/combat/weapons/VacuumCleanerSuction.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/startup/GameStartup.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Combat {
namespace {

/// The shipped City: the player takes the Vacuum from its pickup on the plaza, then stands 2 m east
/// of AcidBlob_3 facing it; the picture is taken half-way through the first suction, the two arms reaching
/// from the tank to the blob.
class SuckABlob : public ::Tarnvale::Testing::ShippedGameShot {
public:
    glm::vec3 blob{0.0f};
    glm::vec3 hands[2]{glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec2 handsOnScreen[2]{glm::vec2(-1.0f), glm::vec2(-1.0f)};
    glm::vec3 tank{0.0f};

private:
    Player::PlayerFlow* FindPlayer() {
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    }
    Engine::Transform* FindInCity(const char* path) {
        for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (Engine::Transform* found = root->Name() == "City" ? root->GetTransform()->Find(path) : nullptr)
                    return found;
        return nullptr;
    }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        co_await _shipped.Game().Levels().LoadLevelAllAsync("City");
        Player::PlayerFlow* player = nullptr;
        while (!(player = FindPlayer()))
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(20, ct);
        Engine::Transform* target = FindInCity("World/AcidBlobs/AcidBlob_3");
        WeaponAgent* carrier = nullptr;
        if (!target || !player->TryGet(carrier)) {
            _host->RequestQuit();
            co_return;
        }
        Engine::Transform* pickup = FindInCity("World/Pickups/PlazaVacuum");
        if (!pickup) {
            _host->RequestQuit();
            co_return;
        }
        // The Vacuum as a player gets it: from its pickup on the plaza, which has AcidBlob_3 in
        // reach, so the first suction may start there.
        player->Motion()->Teleport(pickup->Position(), glm::quat(1, 0, 0, 0));
        VacuumCleanerSuction* suction = nullptr;
        for (int frame = 0; frame < 600 && !suction; ++frame) {
            WeaponFlow* weapon = carrier->Weapon();
            suction = weapon ? weapon->GetGameObject()->GetComponentInChildren<VacuumCleanerSuction>(true) : nullptr;
            if (!suction)
                co_await Engine::Yield(ct);
        }
        if (!suction) {
            _host->RequestQuit();
            co_return;
        }
        // Timed from the suction's start, wherever the player stood for it: a rendered frame runs
        // longer than a tick, so frames would not tell where the suction is.
        double startedAt = -1;
        auto started = suction->OnStartViewAsObservable().Subscribe([&startedAt](Engine::Unit) {
            if (startedAt < 0)
                startedAt = Engine::PlayerLoop::Current()->Time();
        });
        blob = target->Position();
        // Beside it, so that the arms show past his own body.
        player->Motion()->Teleport(blob + glm::vec3(2, 0, 0), glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
        for (int frame = 0; frame < 600 && startedAt < 0; ++frame)
            co_await Engine::Yield(ct);
        started->Dispose();
        CleanerVisual* visual = suction->Visual();
        if (startedAt < 0 || !visual) {
            _host->RequestQuit();
            co_return;
        }
        // Half of the suction: the arms have reached (their curve is whole from 0.45 s on).
        const double half = startedAt + visual->Duration() * 0.5 - Engine::PlayerLoop::Current()->Time();
        if (half > 0)
            co_await Engine::Delay(static_cast<float>(half), ct);
        const char* names[2] = {"Hand_L", "Hand_R"};
        for (int i = 0; i < 2; ++i)
            if (Engine::Transform* hand = visual->GetTransform()->Find(names[i])) {
                hands[i] = hand->Position();
                if (Engine::Camera* camera = Engine::Camera::Main())
                    handsOnScreen[i] = glm::vec2(camera->WorldToScreenPoint(hands[i]));
            }
        tank = visual->GetTransform()->Position();
        shown = visual->GetGameObject()->ActiveInHierarchy();
        _host->RequestQuit();
    }

};

class VacuumRigScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<SuckABlob> {};

TEST_F(VacuumRigScreenshot, TheRigReachesForABlob) {
    Shoot(std::make_unique<SuckABlob>(), 2400, "vacuum-rig-city.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "vacuum-rig-city.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "no suction within the frames";
    // The hands hold the grips 0.22 m either side of the point 0.9 m above the blob, well away
    // from the tank in the player's hand.
    const glm::vec3 above = _game->blob + glm::vec3(0, 0.9f, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(glm::length(_game->hands[i] - above), 0.22f, 0.05f) << "hand " << i;
        EXPECT_GT(glm::length(_game->hands[i] - _game->tank), 1.0f) << "hand " << i << " stayed by the tank";
    }
    ASSERT_TRUE(_picture->Loaded());
    // The grey palms are drawn where they stand.
    for (const glm::vec2& on : _game->handsOnScreen) {
        const auto p = At(on);
        EXPECT_TRUE(p.r > 90 && p.r < 200 && std::abs(int(p.r) - int(p.b)) < 40 && std::abs(int(p.g) - int(p.b)) < 40)
            << "no palm at (" << on.x << ", " << on.y << "): " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat
