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
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputPresenter.h"
#include "game/startup/GameStartup.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Player {
namespace {

constexpr glm::vec2 kPress{150.0f, 260.0f};
constexpr glm::vec2 kDrag{150.0f, 340.0f};

/// The shipped game in `scene` (Level_1 as it starts, or an expedition by scene name) once its
/// player runs; with `drag` the pointer is pressed at kPress and dragged up to kDrag, and the picture
/// is taken while it is still held, the player walking away from the camera.
class PlayerInLevel : public ::Tarnvale::Testing::ShippedGameShot {
public:
    PlayerInLevel(std::string scene, bool drag) : _scene(std::move(scene)), _drag(drag) {}


    bool joystickShown = false;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    /// The game camera's position less the player's, at the end.
    glm::vec3 cameraOffset{0.0f};

private:
    PlayerFlow* FindPlayer() {
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<PlayerFlow>() : nullptr;
    }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        if (_scene != "Level_1")
            co_await _shipped.Game().Levels().LoadLevelAllAsync(_scene);
        PlayerFlow* player = nullptr;
        while (!(player = FindPlayer()))
            co_await Engine::Yield(ct);
        // The camera settles on the player first.
        co_await Engine::DelayFrame(40, ct);
        start = player->GetTransform()->Position();
        if (_drag) {
            _host->Events().ProcessPointer(0, kPress, true);
            co_await Engine::Yield(ct);
            _host->Events().ProcessPointer(0, kDrag, true);
            co_await Engine::DelayFrame(45, ct);
            auto presenter = _shipped.Game().LevelContainer()->Resolve<PlayerInputPresenter>();
            joystickShown = presenter->View().Root()->GetGameObject()->ActiveInHierarchy();
        }
        end = player->GetTransform()->Position();
        if (Engine::Camera* camera = Engine::Camera::Main())
            cameraOffset = camera->GetTransform()->Position() - end;
        shown = true;
        _host->RequestQuit();
    }

    std::string _scene;
    bool _drag;
};

using ::Tarnvale::Testing::Pixel;

class PlayerScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<PlayerInLevel> {
protected:
    void ShootLevel(const std::string& scene, bool drag, const std::string& name) {
        Shoot(std::make_unique<PlayerInLevel>(scene, drag), 2400, name);
        ::Tarnvale::Testing::OfferToDocs(_dir.Path() / name);
    }
    /// The player's blue capsule somewhere in the middle third of the picture.
    int BluePixels() const {
        int blue = 0;
        for (float y = 320; y < 640; y += 4)
            for (float x = 180; x < 360; x += 4) {
                const Pixel p = At({x, y});
                if (p.b > p.r + 60 && p.b > p.g + 20)
                    ++blue;
            }
        return blue;
    }
};

TEST_F(PlayerScreenshot, Level1MidDragShowsTheJoystickAndThePlayerWalking) {
    ShootLevel("Level_1", true, "player-level1-drag.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the player did not run within the frames";
    EXPECT_TRUE(_game->joystickShown);
    EXPECT_GT(_game->end.z - _game->start.z, 3.0f) << "walking away from the camera";
    EXPECT_NEAR(_game->cameraOffset.y, 14.0f, 0.5f) << "the camera follows with its offset";
    EXPECT_NEAR(_game->cameraOffset.z, -8.75f, 1.5f);
    ASSERT_TRUE(_picture->Loaded());
    // The knob sits up from the press point by its travel (75 canvas units, half a pixel each here).
    const Pixel knob = At(kPress + glm::vec2(0.0f, 37.5f));
    EXPECT_GT(knob.r, 170) << "the light knob";
    EXPECT_GT(knob.g, 170);
    EXPECT_GT(BluePixels(), 10);
}

TEST_F(PlayerScreenshot, MinesWithThePlayer) {
    ShootLevel("Mines", false, "player-mines.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown);
    EXPECT_NEAR(_game->start.z, -6.0f, 0.1f) << "at the entrance checkpoint";
    EXPECT_NEAR(_game->cameraOffset.z, -8.75f, 0.2f);
    ASSERT_TRUE(_picture->Loaded());
    EXPECT_GT(BluePixels(), 10);
}

TEST_F(PlayerScreenshot, CityWithThePlayer) {
    ShootLevel("City", false, "player-city.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown);
    EXPECT_NEAR(_game->start.z, -8.0f, 0.1f) << "at the plaza checkpoint";
    ASSERT_TRUE(_picture->Loaded());
    EXPECT_GT(BluePixels(), 10);
}

} // namespace
} // namespace Tarnvale::Gameplay::Player
