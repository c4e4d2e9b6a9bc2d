/*
 * Checks how an enemy chooses among its works and how its weapon work finds, follows and gives up
 * the player. The first tests replace the weapon work with probes that can be switched by a flag,
 * so the order and timing of works are seen without any fighting. The later ones place a real
 * player at measured distances, step the level and read the work's target, its weapon and the
 * player's count of enemies. That count lives on the player, so MakePlayer has to come before it
 * is read.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Rotation.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/weapons/RangeWeaponAttack.h"
#include "game/interaction/animation/CreatureAnimatorProvider.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "game/core/utils/random/EngineRandom.h"
#include "tests/game/combat/enemies/EnemiesArena.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// A work that records when it starts and runs while it may.
class ProbeWork : public EnemyWorkBase {
public:
    WeaponFlow* Weapon() const override { return nullptr; }
    bool CanExecute() override { return able; }
    // One flag does two jobs: while it is true the work may be chosen and keeps running, and
    // clearing it ends the running work and makes it refuse the next choice. The start time is
    // taken before the first wait, so it is the moment the flow chose the work.
    Engine::Task<> Execute(Engine::CancellationToken ct) override {
        started.push_back(Engine::PlayerLoop::Current()->Time());
        co_await Engine::WaitUntil([this] { return !able; }, ct);
    }
    bool able = true;
    std::vector<double> started;
};

class EnemyWorkTest : public EnemiesArena {
protected:
    EnemyWorkTest() { Utils::Random::EngineRandom::SetSeed(38); }

    /// An enemy with two probe works, [A, B], not yet running.
    Enemy MakeProbed(ProbeWork*& a, ProbeWork*& b) {
        // The callback runs inside MakeEnemy, so both pointers are set when this returns. The
        // enemy is left idle because the tests start it themselves and keep the task, to watch its
        // timing or its end.
        return MakeEnemy(
            "Probed", {0, 0, 0},
            [&](EnemyFlow& flow, Engine::GameObject* object) {
                a = object->CreateChild("A")->AddComponent<ProbeWork>();
                b = object->CreateChild("B")->AddComponent<ProbeWork>();
                flow.AuthoredWorks() = {a, b};
            },
            false);
    }
    double Now() const { return Engine::PlayerLoop::Current()->Time(); }
    int EnemiesCount() const { return player->EnemiesCount().Value(); }
};

TEST_F(EnemyWorkTest, TheFirstAbleWorkInListOrderRunsOneIntervalAfterTheRunAndTheNextOneIntervalAfterItEnds) {
    ProbeWork* a = nullptr;
    ProbeWork* b = nullptr;
    Enemy enemy = MakeProbed(a, b);
    const double begun = Now();
    auto run = enemy.flow->RunAsync();
    ASSERT_TRUE(StepUntil([&] { return !a->started.empty(); }, 1));
    // The wait is 0.1 s, but works start on frames, so the start may be up to one frame away from
    // it.
    EXPECT_NEAR(a->started[0] - begun, 0.1, 1.0 / 60 + 1e-6);
    StepSeconds(0.5f);
    EXPECT_TRUE(b->started.empty()) << "a running work is never interrupted, and A wins while it can";
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf()) << "only the running work's object is active";

    a->able = false;
    // The probe's wait sees the cleared flag in the next frame, so the interval before B is
    // counted from there.
    const double ended = Now() + 1.0 / 60;
    ASSERT_TRUE(StepUntil([&] { return !b->started.empty(); }, 1));
    EXPECT_NEAR(b->started[0] - ended, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_EQ(enemy.flow->GetAvailableWorks(), (std::vector<EnemyWorkBase*>{b}));
    // B is still able and would run on without end, so the test stops the run it started.
    enemy.flow->Stop();
}

TEST_F(EnemyWorkTest, AnEnemyWhoseWorksAllRefuseEndsItsRunOnceItIsDead) {
    ProbeWork* a = nullptr;
    ProbeWork* b = nullptr;
    Enemy enemy = MakeProbed(a, b);
    a->able = b->able = false;
    auto run = enemy.flow->RunAsync();
    StepSeconds(1);
    EXPECT_FALSE(run.IsCompleted()) << "alive: it waits";
    // The damage of 100 is more than the Crawler's health of 40. With no work to interrupt, the
    // run has just its own waiting to leave, and two frames are enough for that.
    enemy.health->ApplyDamage(nullptr, 100);
    loop.Step(2);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_TRUE(a->started.empty());
}

TEST_F(EnemyWorkTest, ThePlayerIsNoticedUpToTheSearchRadiusAndAFifthMeasuredToHisGroundPoint) {
    struct Case {
        const char* name;
        glm::vec3 enemy;
        float distance; // from the enemy's own point to the player's ground point
        bool noticed;
    };
    // The search radius of 8 and the extra fifth put the edge at 8.2. Both raised floor cases are
    // nearer than that along the ground (7.9 and 8.1), so the refusal of the second shows that
    // height counts too.
    const float edge = 8.0f + EnemyWork::ENEMY_SAFE_RADIUS;
    const Case cases[] = {
        {"at the edge", {0, 0, 0}, edge - 1e-5f, true},
        {"just past it", {0, 0, 0}, edge + 0.01f, false},
        // Up on the raised floor, 2 high: 7.9 away along the ground is 8.17 to the player's ground
        // point, 8.1 along the ground is 8.36.
        {"from the raised floor, near", {22, 2, 0}, -1, true},
        {"from the raised floor, past the slant", {22, 2, 0}, -2, false},
    };
    // The player starts far outside the search radius, so a case begins with an enemy that has not
    // noticed him.
    MakePlayer({0, 0, 40});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy enemy = MakeEnemy(c.name, c.enemy);
        loop.Step(1);
        // Agents stand a little above the mesh: the player is placed from where the enemy stands.
        const glm::vec3 at = PositionOf(enemy);
        // A positive distance is the straight line to the player's ground point, so the enemy's
        // height is taken out to get the step along z: for 8.2 from a height of 0.1 it is the root
        // of 67.24 - 0.01, about 8.199. The negative values are no distances but pick one of the
        // two fixed steps along x.
        if (c.distance > 0)
            MovePlayer({at.x, 0, at.z + std::sqrt(c.distance * c.distance - at.y * at.y)});
        else
            MovePlayer({at.x - (c.distance == -1 ? 7.9f : 8.1f), 0, at.z});
        StepSeconds(0.15f);
        EXPECT_EQ(enemy.work->PlayerTarget() == player, c.noticed);
        EXPECT_EQ(enemy.work->Weapon() != nullptr, c.noticed) << "a target brings the weapon";
        // Removing the enemy has to give the player back, or the count would carry over into the
        // next case.
        registry->RemoveObject(*enemy.flow);
        loop.Step(1);
        EXPECT_EQ(EnemiesCount(), 0);
    }
}

TEST_F(EnemyWorkTest, APlayerShootingIsNoticedAtHisGunsRadiusWhereItExceedsTheSearch) {
    // The distances are chosen so that the gun alone can explain the result: 6.5 lies beyond a
    // search of 4 and within the pistol's radius of 7.
    configs->records["Crawler"]["SearchRadius"] = 4;
    configs->records["Dummy"] = {{"Health", 1000}, {"WeaponLevel", 0}, {"Rewards", nlohmann::json::array()}};
    // Something for the pistol to shoot, 3 ahead of the player.
    Engine::GameObject* dummy = root->CreateChild("Dummy");
    dummy->GetTransform()->SetPosition({0, 0.5f, 3});
    dummy->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    auto* dummyId = dummy->AddComponent<World::WorldObjectIdProvider>();
    dummyId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* dummyConfig = dummy->AddComponent<World::ConfigIdProvider>();
    dummyConfig->SetId("Dummy");
    auto* dummyFlow = dummy->AddComponent<World::WorldObjectFlow>();
    dummyFlow->SetIdProvider(dummyId);
    auto* dummyHealth = dummy->AddComponent<Health>();
    dummyHealth->SetConfigIdProvider(dummyConfig);
    auto* types = dummy->AddComponent<World::WorldObjectIdListProvider>();
    // The dummy lists the pistol's weapon type, which makes it a target for that weapon.
    types->Objects().push_back(gunType);
    configs->records["ShakeConfig"] = {{"TotalDuration", 0.5}, {"MoveFrequency", 20}, {"InitialAmplitude", 10},
                                       {"MoveToSideAmplitude", 5}};
    auto* view = dummy->CreateChild("View")->AddComponent<WeaponAttackTargetView>();
    view->SetConfigIdProvider(dummyConfig);
    view->SetHealth(dummyHealth);
    for (int i = 0; i < 3; ++i)
        view->States().push_back(view->GetGameObject()->CreateChild("State" + std::to_string(i)));
    auto* target = dummy->AddComponent<WeaponAttackTarget>();
    target->SetConfigIdProvider(dummyConfig);
    target->SetWeaponTypeIds(types);
    target->SetHealth(dummyHealth);
    target->SetView(view);
    registry->AddObject(*dummyFlow);
    registry->RunObject(*dummyFlow);
    // The collider was placed by code, so physics has to take over the new position before the
    // pistol looks for a target.
    physics->SyncTransforms();

    MakePlayer({0, 0, 0});
    auto* carrier = player->Get<WeaponAgent>();
    ASSERT_TRUE(carrier->TryAddWeapon(std::string("Pistol")));
    Enemy enemy = MakeEnemy("Listener", {0, 0, -6.5f});
    // The weapon appears once the carrier has found the dummy. Drawing alone gives nobody away, as
    // the check after the next 0.3 s shows.
    ASSERT_TRUE(StepUntil([&] { return carrier->Weapon() != nullptr; }, 1)) << "the pistol is drawn";
    StepSeconds(0.3f);
    EXPECT_EQ(enemy.work->PlayerTarget(), nullptr) << "6.5 away, beyond the search of 4";
    auto* provider = player->GetGameObject()->GetComponentInChildren<Interaction::CreatureAnimatorProvider>(true);
    ASSERT_NE(provider, nullptr);
    // The hit event of the animation is called by hand, and it is what sets off the shot.
    provider->Animator_Internal_Weapon_Hit();
    loop.Step(1);
    const auto [range, radius] = EnemyWork::GetWeaponRange(carrier);
    ASSERT_NE(range, nullptr);
    EXPECT_FLOAT_EQ(radius, 7.0f);
    // The larger radius counts while an attack is under way, so this is checked before the enemy
    // gets two frames to react.
    ASSERT_TRUE(range->IsAttacking()) << "the shot is under way";
    loop.Step(2);
    EXPECT_EQ(enemy.work->PlayerTarget(), player) << "noticed at the pistol's radius";
    EXPECT_LT(dummyHealth->HealthProp().Value(), 1000.0f);
}

TEST_F(EnemyWorkTest, ALockedTargetIsNeverGivenUpAndUnlockingKeepsIt) {
    MakePlayer({25, 0, 0});
    Enemy enemy = MakeEnemy("Hunter", {-25, 0, 0});
    StepSeconds(0.2f);
    ASSERT_EQ(enemy.work->PlayerTarget(), nullptr) << "50 away: not noticed";
    // Setting a target from outside also locks it, which skips the search and its radius. From 50
    // away the enemy could not have found him itself, and the follow radius of 20 would make it
    // give him up.
    enemy.work->SetPlayerTarget(player);
    StepSeconds(2);
    EXPECT_EQ(enemy.work->PlayerTarget(), player);
    EXPECT_NE(enemy.work->Weapon(), nullptr);
    // At speed 3 two seconds cover up to 6, from -25 to about -19, so -22 leaves room for starting
    // up and turning.
    EXPECT_GT(PositionOf(enemy).x, -22.0f) << "it follows";
    EXPECT_EQ(EnemiesCount(), 1);
    // Null takes off the lock and does not clear the target.
    enemy.work->SetPlayerTarget(nullptr);
    EXPECT_FALSE(enemy.work->IsPlayerTargetLocked());
    EXPECT_EQ(enemy.work->PlayerTarget(), player) << "unlocking keeps the target";
    EXPECT_NE(enemy.work->Weapon(), nullptr);
}

TEST_F(EnemyWorkTest, APausedEnemyNeitherSearchesNorFollows) {
    MakePlayer({0, 0, 4});
    Enemy enemy = MakeEnemy("Sleeper", {0, 0, 0});
    // The player is 4 away, well within the search of 8, so the pause alone explains why he is not
    // noticed.
    enemy.work->Pause(true);
    StepSeconds(0.5f);
    EXPECT_EQ(enemy.work->PlayerTarget(), nullptr);
    enemy.work->Pause(false);
    StepSeconds(0.1f);
    ASSERT_EQ(enemy.work->PlayerTarget(), player);
    enemy.work->Pause(true);
    StepSeconds(2); // the walk already under way ends where it was going
    const glm::vec3 before = PositionOf(enemy);
    // The player goes to the other side, still within the follow radius, so an enemy that was not
    // paused would have to turn and walk.
    MovePlayer({0, 0, -6});
    StepSeconds(1);
    EXPECT_LT(glm::distance(PositionOf(enemy), before), 0.05f) << "no new move while paused";
    enemy.work->Pause(false);
    StepSeconds(1);
    EXPECT_LT(PositionOf(enemy).z, before.z - 1.0f) << "following again";
}

TEST_F(EnemyWorkTest, AnEnemyThreeFromAnotherFirstStepsAsideThenHeadsForThePlayer) {
    ProbeWork* idle = nullptr;
    MakeEnemy("Other", {3, 0, 0}, [&](EnemyFlow& flow, Engine::GameObject* object) {
        // The other enemy gets a probe as its one work, so it stays where it is and the follower
        // alone moves.
        idle = object->CreateChild("Idle")->AddComponent<ProbeWork>();
        flow.AuthoredWorks() = {idle};
    });
    MakePlayer({0, 0, 6});
    Enemy follower = MakeEnemy("Follower", {0, 0, 0});
    float farthestAway = 0;
    for (int i = 0; i < 120; ++i) {
        loop.Step(1);
        // The smallest x over two seconds is kept because the step aside is over before the end,
        // when the follower may be back near x = 0.
        farthestAway = std::min(farthestAway, PositionOf(follower).x);
    }
    EXPECT_LT(farthestAway, -1.0f) << "first toward a point 4 beyond, away from the other";
    // The enemy stops about 1.5 from the player, so 2.5 counts as having arrived.
    EXPECT_TRUE(StepUntil([&] { return glm::distance(PositionOf(follower), glm::vec3(0, 0, 6)) < 2.5f; }, 6))
        << "then to the player";
}

TEST_F(EnemyWorkTest, GivingUpDropsTheWeaponAndWalksHomeFacingTheSpawnPoint) {
    MakePlayer({0, 0, 5});
    Enemy enemy = MakeEnemy("Guard", {0, 0, 0});
    // The enemy walks out and back along z, so facing -X at the end can come from the spawn
    // point's rotation and not from the walk.
    enemy.home->SetRotation(Engine::Rotation::LookRotation({-1, 0, 0}));
    StepSeconds(0.2f);
    ASSERT_EQ(enemy.work->PlayerTarget(), player);
    ASSERT_NE(enemy.work->Weapon(), nullptr);
    EXPECT_EQ(EnemiesCount(), 1);
    // At 29 the player is beyond the follow radius of 20, even after the few steps the enemy has
    // made toward him.
    MovePlayer({0, 0, 29});
    ASSERT_TRUE(StepUntil([&] { return enemy.work->PlayerTarget() == nullptr; }, 3));
    EXPECT_EQ(enemy.work->Weapon(), nullptr);
    EXPECT_EQ(EnemiesCount(), 0);
    // Height is left out, since an agent stands a little above the mesh and might never come
    // within 0.05 of the home point.
    ASSERT_TRUE(StepUntil([&] { return glm::length(glm::vec2(PositionOf(enemy).x, PositionOf(enemy).z)) < 0.05f; }, 5)) << "home";
    loop.Step(2);
    EXPECT_NEAR(enemy.flow->GetTransform()->Forward().x, -1.0f, 0.01f) << "facing the spawn point's forward";

    MovePlayer({0, 0, 4});
    StepSeconds(0.1f);
    EXPECT_EQ(enemy.work->PlayerTarget(), player);
    EXPECT_NE(enemy.work->Weapon(), nullptr) << "a fresh weapon";
}

TEST_F(EnemyWorkTest, EnemiesCountRisesPerEnemyTakingThePlayerAndFallsWhenOneDies) {
    MakePlayer({0, 0, 0});
    // Both stand about 4.24 from the player, within the search radius, and add one each to his
    // count.
    Enemy first = MakeEnemy("First", {3, 0, 3});
    Enemy second = MakeEnemy("Second", {-3, 0, 3});
    StepSeconds(0.2f);
    EXPECT_EQ(EnemiesCount(), 2);
    first.health->ApplyDamage(nullptr, 100);
    loop.Step(2);
    EXPECT_EQ(EnemiesCount(), 1) << "a dying enemy releases the player";
    EXPECT_EQ(first.work->Weapon(), nullptr);
    // The dead enemy is still within reach of the player, so a search that went on after death
    // would raise the count again.
    StepSeconds(1);
    EXPECT_EQ(EnemiesCount(), 1) << "and does not take him again";
    EXPECT_TRUE(second.work->IsReady());
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
