#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/startup/GameStartup.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"
#include "tests/support/MinesEntranceDoor.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Indicators {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChestIndicatorId = "c7a1e3f5092b4d6e8c7a1e3f5092b4d4";
constexpr int kFrames = 400;

/// Stands where the player will be: no player exists yet, so a world object of the test's own
/// answers the HUD's player questions.
class PlayerStandIn final : public World::WorldObjectFlow, public Hud::IHudPlayer {
public:
    Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const override { return _died.AsObservable(); }
    Engine::Task<> RespawnPlayerAsync() override { co_return; }
    Engine::Transform* PlayerTransform() const override { return GetTransform(); }
    const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const override { return _enemies; }

private:
    Engine::Subject<Engine::Unit> _died;
    Engine::ReactiveProperty<int> _enemies{0};
};

/// The shipped game, moved to Mines, with a player stand-in 3 units west and 4 north of the start
/// and the player camera over it. The Chest gets its indicator and MineEntrance a world arrow.
class MinesWithIndicators : public ::Tarnvale::Testing::ShippedGameShot {
public:
    bool scripted = false;
    glm::vec3 chestIndicator{0.0f};
    bool chestIndicatorShown = false;
    glm::vec3 arrowPoint{0.0f};
    glm::vec3 arrowCone{0.0f};

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        // Entered as a player enters them, through the camp's expeditions: off-screen indicators show
        // on an expedition only.
        ::Tarnvale::Testing::OpenMinesEntranceDoor(*_shipped.Game().LevelContainer());
        auto expeditions = _shipped.Game().LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
        expeditions->LoadExpedition(0, expeditions->GetExpeditionsFlowFirst()->GetId());
        expeditions.reset();
        auto& levels = _shipped.Game().Levels();
        while (levels.IsLoading() || !levels.GetRunningLevelData() || levels.GetRunningLevelData()->SceneName() != "Mines" ||
               !_shipped.Game().LevelContainer())
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(5, ct);
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        Engine::Scene* scene = _host->Scenes().GetSceneByName("Mines");
        Engine::GameObject* player = scene->CreateGameObject("PlayerStandIn");
        player->GetTransform()->SetPosition({-3, 1, 4});
        auto* provider = player->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName("PlayerStandIn")));
        auto* flow = player->AddComponent<PlayerStandIn>();
        flow->SetIdProvider(provider);
        level->Resolve<World::WorldObjectsService>()->AddObject(*flow);
        // The player camera follows the level's player: it stands where the stand-in does.
        auto* world = level->Resolve<World::WorldObjectsService>().get();
        Gameplay::Player::PlayerFlow* shippedPlayer = nullptr;
        while (!(shippedPlayer = world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>()))
            co_await Engine::Yield(ct);
        shippedPlayer->Motion()->Teleport({-3, 0, 4}, glm::quat(1, 0, 0, 0));
        // The picture is of the chest's indicator and the arrow: no creature crosses it.
        for (World::WorldObjectFlow* object : world->GetObjects())
            if (auto* spawner = dynamic_cast<Gameplay::Combat::EnemySpawnerFlow*>(object))
                spawner->Pause(true);

        auto chestId = _shipped.Content().FindAsset<Core::ScriptableIdAsset>(kChestIndicatorId);
        Engine::Transform* chest = scene->Find("Mines/World/Chest")->GetTransform();
        _chestIndicator = level->Resolve<OffscreenIndicatorsService>()->Add(chestId->Id(), chest);
        Engine::Transform* entrance = scene->Find("Mines/World/MineEntrance")->GetTransform();
        // On the ground just before the frame: the arrow's ring lies there and its cone floats
        // 2.2 above, in front of the frame rather than inside it.
        arrowPoint = entrance->Position() + glm::vec3(0, 0, -1.4f);
        level->Resolve<ArrowsPool>()->PopAndShowArrowAdvanced(entrance, arrowPoint);
        scripted = true;
        while (true) {
            chestIndicator = _chestIndicator->GetTransform()->Position();
            chestIndicatorShown = _chestIndicator->GetGameObject()->ActiveInHierarchy();
            // The cone floats 2.2 above the arrow and bobs 0.3 up: aim at the middle of its path.
            if (Engine::Camera* camera = Engine::Camera::Main())
                arrowCone = camera->WorldToScreenPoint(arrowPoint + glm::vec3(0, 2.35f, 0));
            co_await Engine::Yield(ct);
        }
    }

    OffscreenIndicator* _chestIndicator = nullptr;
};

using ::Tarnvale::Testing::Pixel;

class IndicatorsScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<MinesWithIndicators> {
protected:
    void SetUp() override {
        Shoot(std::make_unique<MinesWithIndicators>(), kFrames, "mines-indicators.png");
        ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "mines-indicators.png");
    }
};

TEST_F(IndicatorsScreenshot, TheChestIndicatorStandsOnTheScreenEdgeAndAnArrowOverTheMineEntrance) {
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_picture->Loaded());
    ASSERT_TRUE(_game->scripted) << "the level did not load within the frames";
    ASSERT_TRUE(_game->chestIndicatorShown);
    // The chest lies off the right edge: its indicator stands on the inner rectangle's right side,
    // kept in by the rectangle clear of the HUD's panels.
    EXPECT_NEAR(_game->chestIndicator.x, 270.0f + 270.0f * 0.45f, 1.0f);
    // Its ring, around the chest's icon, has the kind's brown.
    const Pixel indicator = At(glm::vec2(_game->chestIndicator) + glm::vec2(0.0f, 19.0f));
    EXPECT_GT(indicator.r, indicator.b + 40) << "the chest indicator's brown";
    EXPECT_LT(indicator.r, 200);
    // The arrow's yellow cone over the mine entrance.
    const Pixel cone = At(glm::vec2(_game->arrowCone));
    EXPECT_GT(cone.r, 150) << "the arrow's yellow";
    EXPECT_GT(cone.g, 120);
    EXPECT_GT(cone.r, cone.b + 60);
}

} // namespace
} // namespace Tarnvale::Gameplay::Indicators
