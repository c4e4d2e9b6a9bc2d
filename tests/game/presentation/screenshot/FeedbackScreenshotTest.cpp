#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/presentation/areas/CircleStrokeAreaView.h"
#include "game/presentation/areas/RadialAreaView.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/startup/GameStartup.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Vfx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHitSparksId = "0b28a216792c4b41a45f0c06dc097ac1";
constexpr const char* kCollectBurstId = "f8a80953d87a4dd2a331230bbba02835";
constexpr int kFrames = 600;

/// The shipped game on Level_1: the player camera framed over the player and the Sawmill,
/// HitSparks and CollectBurst played at the Sawmill's front corner, the damage flash held at full
/// weight, and a 90° sector and a circle drawn around the player. The run ends a few frames after
/// the plays, while their particles fly.
class Level1WithFeedback : public ::Tarnvale::Testing::ShippedGameShot {
public:
    bool scripted = false;
    int particles = 0;
    float flashWeight = 0.0f;
    glm::vec3 circleEdgeOnScreen{0.0f};
    glm::vec3 sectorOnScreen{0.0f};
    glm::vec3 behindSectorOnScreen{0.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        Engine::Scene* scene = nullptr;
        while (!_shipped.Game().LevelContainer() || !(scene = _host->Scenes().GetSceneByName("Level_1")))
            co_await Engine::Yield(ct);
        // Let the level settle on the player's view first.
        co_await Engine::DelayFrame(20, ct);
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        Engine::Camera* camera = Engine::Camera::Main();
        // The player camera frames its anchor: halfway between the player and the Sawmill.
        scene->Find("Cameras/PlayerCameraAnchor")->GetTransform()->SetPosition({2.2f, 0.0f, 2.6f});

        Engine::Transform* player = scene->Find("Level_1/World/Player")->GetTransform();
        const glm::vec3 ground = player->Position() * glm::vec3(1, 0, 1);
        auto* sector = Spawn("RadialArea", *scene)->GetComponent<Areas::RadialAreaView>();
        const glm::vec3 towardSawmill = glm::vec3(6.5f, 0.0f, 7.0f) - ground;
        sector->UpdateView(ground, towardSawmill, 3.0f, 90.0f);
        auto* circle = Spawn("CircleStroke", *scene)->GetComponent<Areas::CircleStrokeAreaView>();
        circle->UpdateView(ground, 2.0f, 48);

        auto vfx = level->Resolve<VfxService>();
        const VfxId sparks = Id(kHitSparksId);
        const VfxId collect = Id(kCollectBurstId);
        const glm::vec3 corner(4.6f, 1.0f, 4.6f);
        vfx->Play(sparks, corner, glm::quat(1, 0, 0, 0));
        vfx->Play(collect, corner + glm::vec3(-0.9f, -0.6f, -0.6f), glm::quat(1, 0, 0, 0));
        Engine::GameObject* volume = scene->Find("DamageVolume");
        volume->GetComponent<Engine::PostProcessVolume>()->SetWeight(1.0f);
        scripted = true;

        // A few frames: the bursts have spread and are still bright.
        co_await Engine::DelayFrame(9, ct);
        for (const Engine::ParticleSystem* system : Engine::ParticleSystem::ActiveSystems())
            particles += system->ParticleCount();
        flashWeight = volume->GetComponent<Engine::PostProcessVolume>()->Weight();
        circleEdgeOnScreen = camera->WorldToScreenPoint(ground + glm::vec3(2.0f, 0.05f, 0.0f));
        sectorOnScreen = camera->WorldToScreenPoint(ground + glm::normalize(towardSawmill) * 2.0f);
        behindSectorOnScreen = camera->WorldToScreenPoint(ground - glm::normalize(towardSawmill) * 1.2f);
        _host->RequestQuit();
    }

    Engine::GameObject* Spawn(const std::string& name, Engine::Scene& scene) {
        return Engine::GameObject::Instantiate(*_shipped.Content().LoadTemplate(name), scene);
    }

    VfxId Id(const char* guid) { return _shipped.Content().FindAsset<VfxIdAsset>(guid)->Id(); }

};

using ::Tarnvale::Testing::Pixel;

class FeedbackScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<Level1WithFeedback> {
protected:
    void SetUp() override {
        Shoot(std::make_unique<Level1WithFeedback>(), kFrames, "level-feedback.png");
        ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "level-feedback.png");
    }
};

TEST_F(FeedbackScreenshot, Level1ShowsBurstsAtTheSawmillTheFlashAndTheRangesAroundThePlayer) {
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_picture->Loaded());
    ASSERT_TRUE(_game->scripted) << "the level did not run within the frames";
    EXPECT_GT(_game->particles, 30) << "both bursts fly";
    EXPECT_FLOAT_EQ(_game->flashWeight, 1.0f);
    EXPECT_EQ(_picture->Width(), 540);
    // Under the flash everything is red; the sector's fill and the circle's line stand out from
    // the bare ground behind the player.
    const Pixel ground = At(glm::vec2(_game->behindSectorOnScreen));
    const Pixel sector = At(glm::vec2(_game->sectorOnScreen));
    const Pixel circle = At(glm::vec2(_game->circleEdgeOnScreen));
    EXPECT_GT(sector.r, ground.r + 60) << "the sector towards the Sawmill";
    EXPECT_GT(circle.r, ground.r + 60) << "the circle around the player";
}

} // namespace
} // namespace Tarnvale::Gameplay::Vfx
