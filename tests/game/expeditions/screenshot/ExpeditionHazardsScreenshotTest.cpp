/*
 * Runs the shipped game into a Mines expedition, brings one hazard into view and checks the
 * picture taken. The script waits for startup and the level, loads the expedition, and then
 * follows either the acid pool or the boss path, storing what it measured in public fields. It
 * sets `shown` and asks the game to quit last, so a test checks the exit code and `shown` before
 * trusting the measurements or the picture.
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
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/core/ids/Guid.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/world/AcidObjectFlow.h"
#include "game/expeditions/world/ExpeditionBossZone.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/health/HealthBarPresenter.h"
#include "game/startup/GameStartup.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"
#include "tests/support/MinesEntranceDoor.h"

namespace Tarnvale::Gameplay::Expeditions {
namespace {

// Must stay parseable as a guid, since the script dereferences the result of TryParse without a
// check.
constexpr const char* kMinesEntryGuid = "da46207de5af43a39140d70b7ca254d3";

/// The shipped game taken into a Mines expedition: 0, with the player beside the Tunnels' two acid
/// pools, the first shot down to half; or 1, with the Cavern's Brute struck once, its bar shown.
class MinesExpeditionHazard : public ::Tarnvale::Testing::ShippedGameShot {
public:
    // The number is used twice: as the expedition to load and to choose between the pool and the
    // boss path.
    explicit MinesExpeditionHazard(int expedition) : _expedition(expedition) {}


    // Read by the test after the run; they keep these defaults if the script did not get that far.
    glm::vec2 poolOnScreen{0};
    float poolRadius = 0;
    bool barRunning = false;

private:
    Engine::DiContainer* Level() { return _shipped.Game().LevelContainer(); }
    // Null while there is no level container, no objects service or no player in it, so the script
    // can poll it during loading.
    Player::PlayerFlow* FindPlayer() {
        auto world = Level() ? Level()->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    }
    // `path` is relative to a root named "Mines". Null until that root and the object under it are
    // loaded, which the script uses as its sign that the level has come.
    Engine::GameObject* Find(const std::string& path) {
        for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == "Mines")
                    if (Engine::Transform* found = root->GetTransform()->Find(path))
                        return found->GetGameObject();
        return nullptr;
    }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted() || !FindPlayer())
            co_await Engine::Yield(ct);
        ::Tarnvale::Testing::OpenMinesEntranceDoor(*Level());
        // Loading goes on over later frames, so the loop below polls until both the Mines world
        // and a player are there.
        Level()->Resolve<ExpeditionsService>()->LoadExpedition(
            _expedition, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesEntryGuid),
                                                                    Persistence::PersistenceType::Expedition));
        while (!Find("World") || !FindPlayer())
            co_await Engine::Yield(ct);
        // Looked up after the load instead of being kept from the earlier wait, since the player
        // found then belonged to the level before it.
        Player::PlayerFlow* player = FindPlayer();
        // A million health keeps the acid and the Brute from killing the player before the picture
        // is taken.
        player->GetGameObject()->GetComponent<Combat::Health>()->SetMaxHealth(1e6f);
        player->GetGameObject()->GetComponent<Combat::Health>()->HealthProp().SetValue(1e6f);
        if (_expedition == 0)
            co_await PoolAsync(*player, ct);
        else
            co_await BossAsync(ct);
        // Reached only when the chosen path has finished, so a run that uses up its frames leaves
        // it false.
        shown = true;
        _host->RequestQuit();
    }

    Engine::Task<> PoolAsync(Player::PlayerFlow& player, Engine::CancellationToken ct) {
        auto* pool = Find("World/Zones/Tunnels/AcidPool_1")->GetComponent<AcidObjectFlow>();
        co_await Engine::DelayFrame(20, ct);
        // The offset puts the player about 5.7 units from the pool's centre, outside a pool of
        // radius 2.5; the quaternion is the identity, w first.
        player.Motion()->Teleport(pool->GetTransform()->Position() + glm::vec3(3.5f, 0, -4.5f), glm::quat(1, 0, 0, 0));
        co_await Engine::DelayFrame(30, ct);
        // Shot down to half: the pool shrinks at its next tick.
        auto* health = pool->Get<Combat::Health>();
        health->ApplyDamage(nullptr, health->MaxHealth() * 0.5f);
        co_await Engine::DelayFrame(60, ct);
        // Read after 60 frames, when the tick that shrinks the pool has passed.
        poolRadius = pool->Radius();
        // Without a main camera the point stays at (0, 0). The depth of the projected point is
        // dropped.
        if (Engine::Camera::Main())
            poolOnScreen = glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(pool->GetTransform()->Position()));
    }

    Engine::Task<> BossAsync(Engine::CancellationToken ct) {
        auto world = Level()->Resolve<World::WorldObjectsService>();
        ExpeditionsBossZoneFlowMilitary* zone = nullptr;
        // The order of the conditions matters: the zone is assigned and tested before it is used,
        // and the loop goes on until it has both a health bar and a spawned Brute.
        while (!(zone = world->FindRegisteredFirstOrDefault<ExpeditionsBossZoneFlowMilitary>()) || !zone->HealthBar() ||
               zone->GetSpawner()->Objects().empty())
            co_await Engine::Yield(ct);
        zone->GetSpawner()->Objects().front()->Get<Combat::Health>()->ApplyDamage(nullptr, 120);
        // Gives the bar time to come up after the blow before its state is copied.
        co_await Engine::DelayFrame(40, ct);
        barRunning = zone->HealthBar() && zone->HealthBar()->IsRunning();
    }

    int _expedition;
};

class ExpeditionHazardsScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<MinesExpeditionHazard> {};

TEST_F(ExpeditionHazardsScreenshot, AnAcidPoolInTheTunnelsShotDownToHalfDrawsAGreenDiscOfHalfItsSize) {
    // 3000 is the limit of frames for the whole run, loading included.
    Shoot(std::make_unique<MinesExpeditionHazard>(0), 3000, "acid-pool-mines.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "acid-pool-mines.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the expedition did not come within the frames";
    // Half the health gives half the radius: 2.5 becomes 1.25.
    EXPECT_NEAR(_game->poolRadius, 1.25f, 1e-4f);
    ASSERT_TRUE(_picture->Loaded());
    // Sampled at the projected centre; green must exceed both red and blue by more than 40, so a
    // grey or white pixel does not pass.
    const auto centre = At(_game->poolOnScreen);
    EXPECT_GT(centre.g, centre.r + 40) << "the acid's green at the pool's centre";
    EXPECT_GT(centre.g, centre.b + 40);
}

// The bar is checked through its running flag; of the picture, the test asks only that it loaded.
TEST_F(ExpeditionHazardsScreenshot, TheCavernBruteStruckOnceShowsItsHealthBar) {
    Shoot(std::make_unique<MinesExpeditionHazard>(1), 3000, "boss-health-bar-mines.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "boss-health-bar-mines.png");
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_game->shown) << "the Brute did not come within the frames";
    EXPECT_TRUE(_game->barRunning);
    ASSERT_TRUE(_picture->Loaded());
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions
