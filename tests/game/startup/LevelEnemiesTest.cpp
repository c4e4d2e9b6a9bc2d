#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Health.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Combat::EnemyFlow;
using Gameplay::Combat::EnemySpawnerFlow;
using Gameplay::Combat::EnemyWork;
using Gameplay::Combat::Health;
using Gameplay::Combat::WeaponAgent;
using Gameplay::Player::PlayerFlow;

constexpr int kFps = 60;

/// The shipped game booted headless on a fixed clock and taken into the Mines, its player spawned
/// at the entrance.
struct Mines {
    StartupHarness run;
    // The zones draw which spawners run and the creatures their spots and steps: one seed makes it
    // one run (a draw can leave the spitters out, or let a spitter's throw be the first hit).
    explicit Mines(const std::filesystem::path& data, std::uint32_t seed = 3) : run(data, seed) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        EXPECT_TRUE(run.RunUntilStarted());
        EXPECT_TRUE(run.LoadSceneWithPlayer("Mines"));
        run.Step(10);
    }
    PlayerFlow* Player() { return run.FindFlow<PlayerFlow>(); }
    Engine::Transform* Find(const std::string& path) { return run.FindUnder("Mines", path); }
    EnemySpawnerFlow* Spawner(const std::string& name) {
        Engine::Transform* t = Find("World/Zones/Tunnels/Enemies/" + name);
        return t ? t->GetGameObject()->GetComponent<EnemySpawnerFlow>() : nullptr;
    }
    float PlayerHealth() { return Player()->GetGameObject()->GetComponent<Health>()->HealthProp().Value(); }
    WeaponAgent* Carrier() {
        WeaponAgent* carrier = nullptr;
        Player()->TryGet(carrier);
        return carrier;
    }
    void Teleport(glm::vec3 at) {
        Player()->Motion()->Teleport(at, glm::quat(1, 0, 0, 0));
        run.Step(3);
    }
    void Save() {
        auto save = run.LevelContainer()->Resolve<Persistence::LevelPersistenceService>()->SaveAsync();
        EXPECT_TRUE(run.Complete(save));
    }
    void PutAway() {
        run.Application().RaisePause(true);
        run.Step(2);
    }
};

EnemyWork* WorkOf(World::WorldObjectFlow* creature) {
    auto* enemy = dynamic_cast<EnemyFlow*>(creature);
    return enemy ? enemy->GetGameObject()->GetComponentInChildren<EnemyWork>(true) : nullptr;
}

TEST(LevelEnemies, MinesCrawlersHuntThePlayerThePistolKillsThemAndTheDeathsAreKeptAcrossAReload) {
    TempDir data;
    int died = 0;
    int spittersDied = 0;
    {
        Mines mines(data.Path());
        EnemySpawnerFlow* crawlers = mines.Spawner("CrawlerSpawner");
        EnemySpawnerFlow* spitters = mines.Spawner("SpitterSpawner");
        ASSERT_NE(crawlers, nullptr);
        ASSERT_NE(spitters, nullptr);
        EXPECT_EQ(crawlers->Config().MaxCount, 3);
        EXPECT_EQ(crawlers->Config().MaxInLifetimeCount, 12);
        EXPECT_EQ(spitters->Config().MaxCount, 2);
        EXPECT_EQ(spitters->Config().MaxInLifetimeCount, 6);

        // The entrance is out of every creature's notice: nobody rushes a player just arrived.
        ASSERT_TRUE(mines.run.RunUntil([&] { return !crawlers->Objects().empty(); }, 5 * kFps)) << "the first within its delay";
        mines.run.Step(3 * kFps);
        EXPECT_EQ(mines.Player()->EnemiesCount().Value(), 0) << "the spawn point is a safe place";
        const float full = mines.PlayerHealth();

        // Walked up to the crawlers, the player is followed and hit.
        // 5 m from a crawler towards the open middle of the floor: other sides of the spawn can put
        // the shaft's generators between the two.
        World::WorldObjectFlow* first = crawlers->Objects().front();
        const glm::vec3 from = first->GetTransform()->Position();
        const glm::vec3 toMiddle = glm::vec3(0, 0, 2) - glm::vec3(from.x, 0, from.z);
        const glm::vec3 near = from + 5.0f * glm::normalize(toMiddle);
        mines.Teleport({near.x, 0, near.z});
        ASSERT_TRUE(mines.run.RunUntil([&] { return WorkOf(first) && WorkOf(first)->PlayerTarget() == mines.Player(); }, kFps))
            << "noticed within its search radius";
        EXPECT_GE(mines.Player()->EnemiesCount().Value(), 1);
        ASSERT_TRUE(mines.run.RunUntil([&] { return mines.PlayerHealth() < full; }, 10 * kFps)) << "it came close and hit";
        EXPECT_LT(glm::distance(first->GetTransform()->Position(), mines.Player()->GetTransform()->Position()), 3.0f);

        // With the pistol the crawlers die and the spawner counts them.
        ASSERT_TRUE(mines.Carrier()->TryAddWeapon("Pistol"));
        ASSERT_TRUE(mines.run.RunUntil([&] { return crawlers->DiedCount() >= 2; }, 30 * kFps)) << "shot down";
        EXPECT_GT(mines.PlayerHealth(), 0.0f);
        mines.Save();
        mines.PutAway();
        // Read after the put-away, whose save is the last: a creature can still fall in its frames.
        died = crawlers->DiedCount();
        spittersDied = spitters->DiedCount();
    }
    Mines again(data.Path());
    EnemySpawnerFlow* crawlers = again.Spawner("CrawlerSpawner");
    ASSERT_NE(crawlers, nullptr);
    EXPECT_EQ(crawlers->DiedCount(), died) << "the died count outlives the run";
    EXPECT_FALSE(crawlers->IsActive());
    // The pistol takes whatever comes nearest, now and then a spitter: its deaths are kept as well.
    EnemySpawnerFlow* spitters = again.Spawner("SpitterSpawner");
    EXPECT_EQ(spitters->DiedCount(), spittersDied);
    EXPECT_FALSE(spitters->IsMaxDiedEnemies());
}

} // namespace
} // namespace Tarnvale::Testing
