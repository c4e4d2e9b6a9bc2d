/*
 * Plays the City's boss fight from the locked spawner to the fallen Brute, then boots again on the
 * same data to see that the outcome lasted. BossCity wraps the harness and finds the player, the
 * spawner and the boss on demand, since they come and go during the fight. The first city saves
 * explicitly, is paused and is destroyed before the second one opens the same folder. That second
 * city must show the bridge laid and no Brute.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/ExpeditionsBoss.h"
#include "game/combat/health/Health.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/areas/LineAreaView.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Combat::EnemySpawnerFlow;
using Gameplay::Combat::ExpeditionsBossWork;
using Gameplay::Combat::Health;
using Gameplay::Combat::MeleeWeaponBossAttack;
using Gameplay::Player::PlayerFlow;

// Turns seconds into frames for Step and into limits for RunUntil, so 3 * kBossFps is 180.
constexpr int kBossFps = 60;

/// The shipped game booted headless on a fixed clock and taken into the City, its player on the
/// plaza.
struct BossCity {
    StartupHarness run;
    // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
    // constructor does not allow. A failed boot is therefore reported while the test carries on.
    explicit BossCity(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        EXPECT_TRUE(run.RunUntilStarted());
        EXPECT_TRUE(run.LoadSceneWithPlayer("City"));
    }
    PlayerFlow* Player() { return run.FindFlow<PlayerFlow>(); }
    // The path is relative to the City scene. Gives null when nothing is there, so a test can
    // assert on it.
    Engine::GameObject* Find(const std::string& path) {
        Engine::Transform* found = run.FindUnder("City", path);
        return found ? found->GetGameObject() : nullptr;
    }
    EnemySpawnerFlow* BruteSpawner() {
        Engine::GameObject* object = Find("World/Enemies/BruteSpawner");
        return object ? object->GetComponent<EnemySpawnerFlow>() : nullptr;
    }
    // Null until the spawner has put out its first object. The boss component is searched for
    // below that object as well as on it.
    ExpeditionsBossWork* Boss() {
        EnemySpawnerFlow* spawner = BruteSpawner();
        if (!spawner || spawner->Objects().empty())
            return nullptr;
        return spawner->Objects().front()->GetGameObject()->GetComponentInChildren<ExpeditionsBossWork>(true);
    }
    // Steps the run until the save task completes, so the files are written when this returns.
    void Save() {
        auto save = run.LevelContainer()->Resolve<Persistence::LevelPersistenceService>()->SaveAsync();
        EXPECT_TRUE(run.Complete(save));
    }
    // Pauses the app as a host does when it goes to the background, with two frames for the game
    // to react.
    void PutAway() {
        run.Application().RaisePause(true);
        run.Step(2);
    }
};

TEST(LevelBoss, TheCityBrutesIntroHoldsTheInputAndCameraItsHeavyBlowsShowTheStripAndItsDeathLaysTheBridgeForGood) {
    TempDir data;
    {
        // Scoped so that this run is gone before the second one reads the same folder.
        BossCity city(data.Path());
        EnemySpawnerFlow* spawner = city.BruteSpawner();
        Engine::GameObject* bridge = city.Find("World/PlankBridge");
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(spawner->Config().MaxCount, 1);
        // A lifetime count of 1 is what lets a single death settle the matter for good.
        EXPECT_EQ(spawner->Config().MaxInLifetimeCount, 1);
        EXPECT_FALSE(bridge->ActiveInHierarchy()) << "no bridge before the Brute falls";

        auto input = city.run.LevelContainer()->Resolve<Gameplay::Player::PlayerInputService>();
        auto cameras = city.run.LevelContainer()->Resolve<Gameplay::Interaction::ICameraTargetingService>();
        // The Depot's arena holds the Brute back until its fight; let it out as the arena does.
        city.run.Step(kBossFps);
        EXPECT_EQ(city.Boss(), nullptr) << "no Brute on the plaza before the arena";
        spawner->Pause(false);
        ASSERT_TRUE(city.run.RunUntil([&] { return city.Boss() != nullptr; }, 3 * kBossFps)) << "the Brute comes";
        ExpeditionsBossWork* boss = city.Boss();
        Engine::Transform* brute = boss->Flow()->GetTransform();
        // Both must hold in the same frame, as the intro takes the input and the camera together.
        ASSERT_TRUE(city.run.RunUntil([&] { return input->IsBlocked() && cameras->IsRunningTarget(brute); }, kBossFps))
            << "the intro takes the input and the camera";
        ASSERT_TRUE(city.run.RunUntil([&] { return !input->IsBlocked(); }, 8 * kBossFps)) << "and gives the input back";
        // The camera request is allowed two more frames to end after the input comes back.
        city.run.Step(2);
        EXPECT_FALSE(cameras->IsRunningTarget(brute)) << "its camera request is finished";
        EXPECT_TRUE(boss->IsPlayerTargetLocked());

        // Kept alive by a raised health, the player stands by the Brute until a heavy blow comes.
        Health* health = city.Player()->GetGameObject()->GetComponent<Health>();
        // A million health outlasts the blows of the wait below. Floats of that size still step by
        // 0.0625, so ordinary damage shows as a value below 1e6.
        health->SetMaxHealth(1e6f);
        health->HealthProp().SetValue(1e6f);
        const glm::vec3 at = brute->Position();
        // Two units from the Brute along z, to bring the player within reach of its blows.
        city.Player()->Motion()->Teleport(at + glm::vec3(0, 0, -2), glm::quat(1, 0, 0, 0));
        Gameplay::Areas::LineAreaView* strip = nullptr;
        ASSERT_TRUE(city.run.RunUntil(
            [&] {
                // The weapon, its attack and the strip may each be missing on a given frame, so
                // the chain is walked again on each poll.
                auto* weapon = boss->Weapon();
                auto* attack = weapon ? weapon->Get<MeleeWeaponBossAttack>() : nullptr;
                strip = attack ? attack->LineAreaView() : nullptr;
                return strip && strip->GetGameObject()->ActiveInHierarchy();
            },
            40 * kBossFps))
            << "a heavy blow shows its strip";
        // Not stopped by an assertion: a missed blow is reported and the rest of the fight is
        // still checked.
        EXPECT_TRUE(city.run.RunUntil([&] { return health->HealthProp().Value() < 1e6f; }, 5 * kBossFps)) << "and the blows land";

        boss->Flow()->GetGameObject()->GetComponent<Health>()->ApplyDamage(nullptr, 1e6f);
        // The death is counted some frames after the damage, so the test waits for the count and
        // checks the bridge after that.
        ASSERT_TRUE(city.run.RunUntil([&] { return spawner->DiedCount() == 1; }, 10 * kBossFps)) << "the Brute falls";
        EXPECT_TRUE(bridge->ActiveInHierarchy()) << "its fall lays the bridge";
        city.Save();
        city.PutAway();
    }
    // A fresh boot on the saved folder. What is checked from here on can come from the files
    // alone.
    BossCity again(data.Path());
    EnemySpawnerFlow* spawner = again.BruteSpawner();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->DiedCount(), 1);
    EXPECT_FALSE(spawner->IsActive());
    EXPECT_TRUE(again.Find("World/PlankBridge")->ActiveInHierarchy()) << "the bridge stays after a restart";
    // The same three seconds were the limit for the Brute to appear in the first run, so an empty
    // spawner after them means that none is coming.
    again.run.Step(3 * kBossFps);
    EXPECT_TRUE(spawner->Objects().empty()) << "a fallen Brute comes no more";
}

} // namespace
} // namespace Tarnvale::Testing
