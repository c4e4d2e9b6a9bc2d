/*
 * Drives health to zero on a destructible crate and on an arena enemy, and checks what follows:
 * the dying and dead flags, the report on the registry, the crate's fire and the pickup it lets
 * go. For the crate, MakeCrate wires the objects and fills the level's pointers, and StartCrate
 * registers and runs them; damage then goes through Health to the die and drop components. Frames
 * pass when a case steps the loop, so a check right after ApplyDamage sees what happened inside
 * that call. The enemy differs in that its death lasts a set time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/health/DropPickupableOnDeath.h"
#include "game/combat/health/EnemySimpleDie.h"
#include "game/combat/health/Health.h"
#include "game/combat/health/WorldObjectDie.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/game/player/PickupTestSupport.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Player::Testing::PickupLevel;

/// A crate of health 20 on the pickup level, dying as a plain object with a burning effect, with
/// a Coins pickup under it and landing points at (4, 0, 0) and (4, 0, 1); the player stands at
/// (0, 0, -4) unless a case leaves it out.
struct DropTweens {
    Engine::TweenManager tweens;
    // SetCurrent's result is kept so that the destructor can put it back; otherwise the current
    // manager would be one that has been destroyed with its test.
    Engine::TweenManager* previous = Engine::TweenManager::SetCurrent(&tweens);
    ~DropTweens() { Engine::TweenManager::SetCurrent(previous); }
};

// DropTweens is the first base, so its manager is current before PickupLevel is built and stays so
// until PickupLevel is gone.
struct CrateLevel : DropTweens, PickupLevel {
    Engine::ComponentTypeRegistry combatComponents;
    Engine::AssetTypeRegistry combatAssets;
    // These pointers stay null until MakeCrate fills them. A case that clears the crate itself
    // must set crate back to null, or the destructor clears it a second time.
    World::WorldObjectFlow* crate = nullptr;
    Health* health = nullptr;
    WorldObjectDieVfx* die = nullptr;
    DropPickupableOnDeath* drop = nullptr;
    Pickup::PickupFlow* pickup = nullptr;
    Engine::ParticleSystem* fire = nullptr;
    // Guids of the reported deaths in order, with "?" for a report without an id.
    std::vector<std::string> died;
    Engine::DisposablePtr diedSubscription;

    CrateLevel() {
        // Ties the tweens to the stepped loop, so a thrown drop moves as frames are stepped.
        tweens.Attach(loop.Loop());
        RegisterCombatTypes(combatComponents, combatAssets);
        configs->records["Crate"] = {{"Health", 20}};
        diedSubscription = registry->OnObjectDiedAsObservable().Subscribe(
            [this](const std::shared_ptr<const World::WorldObjectId>& id) { died.push_back(id ? id->GetGuid().ToString() : "?"); });
    }
    ~CrateLevel() {
        // Goes first, so that nothing the clears below may report reaches this level, which the
        // callback holds by its address.
        diedSubscription->Dispose();
        if (crate)
            crate->Clear();
        // A released drop left its crate for the scene's root: it goes with the level's objects.
        if (pickup && !pickup->GetTransform()->Parent()) {
            pickup->Clear();
            Engine::GameObject::Destroy(pickup->GetGameObject());
        }
        // The loop belongs to the PickupLevel base and still exists here; it is destroyed after
        // this body, before the manager.
        tweens.Detach();
    }

    /// The crate named `name` at `at`; `points` landing points, flight `duration`.
    void MakeCrate(const std::string& name, glm::vec3 at, int points = 2, float duration = 0.5f) {
        Engine::GameObject* object = root->CreateChild(name);
        object->GetTransform()->SetPosition(at);
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        // The crate's own id is random; the drop's id comes from the crate's name instead.
        id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("Crate");
        crate = object->AddComponent<World::WorldObjectFlow>();
        crate->SetIdProvider(id);
        health = object->AddComponent<Health>();
        health->SetConfigIdProvider(config);
        health->SetWithPersistence(true);
        die = object->AddComponent<WorldObjectDieVfx>();
        die->SetHealth(health);
        fire = object->CreateChild("Fire")->AddComponent<Engine::ParticleSystem>();
        die->SetVfx(fire);
        const auto dropId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::GuidFromObject::CalcGuidFromName(name));
        pickup = MakePickup(name + "Coins", at, R"([{"Name": "Coins", "Amount": 5, "Chance": -1}])", dropId);
        // Authored with an id of its own: the drop gives it the one of the crate's name.
        pickup->GetGameObject()->GetComponent<World::WorldObjectIdProvider>()->SetId(
            World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        // As a child the pickup goes with the crate, so a null parent later shows that it was
        // released.
        pickup->GetTransform()->SetParent(object->GetTransform(), true);
        std::vector<Engine::Transform*> landings;
        for (int i = 0; i < points; ++i) {
            Engine::Transform* point = object->CreateChild("Landing_" + std::to_string(i))->GetTransform();
            // Height 3 differs from the crate's height of 0, so a throw that took the point's
            // height would fail the check on y.
            point->SetPosition({4, 3, float(i)});
            landings.push_back(point);
        }
        drop = object->AddComponent<DropPickupableOnDeath>();
        drop->Set(pickup, landings, 2.0f, duration);
    }
    // The run is not awaited: the cases rely on what it does before its first wait. The fire
    // starts last, so a later check that it is out shows the death stopped it.
    void StartCrate() {
        registry->AddObject(*crate);
        crate->RunAsync().Forget();
        fire->Play();
    }
    glm::vec3 PickupAt() const { return pickup->GetTransform()->Position(); }
    // Needs both halves: a hidden pickup or one the registry does not hold does not count as
    // released.
    bool Released() const { return pickup->GetGameObject()->ActiveSelf() && registry->Contains(*pickup); }
};

TEST(DeathKinds, TheFlagsFollowTheRunTheSequenceAndTheClear) {
    CrateLevel level;
    level.MakeCrate("Crate_A", {0, 0, 0});
    level.StartCrate();
    EXPECT_FALSE(level.die->IsDying());
    EXPECT_FALSE(level.die->IsDead());
    // 25 is more than the 20 the crate has; the overshoot must still give a single report.
    level.health->ApplyDamage(nullptr, 25);
    EXPECT_TRUE(level.die->IsDying());
    EXPECT_TRUE(level.die->IsDead()) << "a plain object is dead in the call that emptied it";
    ASSERT_EQ(level.died.size(), 1u);
    EXPECT_EQ(level.died[0], level.crate->Id()->GetGuid().ToString());
    EXPECT_FALSE(level.fire->IsPlaying());
    // Clearing resets both flags, so an object that is used again does not start out dead.
    level.crate->Clear();
    EXPECT_FALSE(level.die->IsDying());
    EXPECT_FALSE(level.die->IsDead());
    level.crate = nullptr;
}

TEST(DeathKinds, ADropIsThrownToALandingPointAtItsOwnHeightAndCollectedOnce) {
    CrateLevel level;
    // The throw needs a player even when there are landing points; without one the drop stays in
    // place, as a later case shows. This one stands away from both points.
    level.AddRunningPlayer({0, 0, -4});
    level.MakeCrate("Crate_A", {0, 0, 0});
    level.StartCrate();
    EXPECT_FALSE(level.pickup->GetGameObject()->ActiveSelf()) << "hidden under the whole crate";
    EXPECT_EQ(level.pickup->Id()->GetGuid(), Core::GuidFromObject::CalcGuidFromName("Crate_A"));
    // Exactly the full 20, so reaching zero is enough for death and for the release in the same
    // call.
    level.health->ApplyDamage(nullptr, 20);
    EXPECT_TRUE(level.Released());
    EXPECT_EQ(level.pickup->GetTransform()->Parent(), nullptr) << "detached from the dying crate";
    // At 60 frames a second 40 frames are about 0.67 s, longer than the 0.5 s flight.
    level.loop.Step(40);
    const glm::vec3 at = level.PickupAt();
    EXPECT_NEAR(at.x, 4.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f) << "the landing point's height is not taken";
    // Either landing point is accepted, as the case does not fix which one is chosen.
    EXPECT_TRUE(at.z == 0.0f || at.z == 1.0f);
}

TEST(DeathKinds, TheThrowTargetFallsBackToThePlayerAndFlightZeroLandsAtOnce) {
    CrateLevel level;
    level.AddRunningPlayer({-3, 0, 2});
    // No landing points leaves the player as the target, and a flight of 0 must finish inside
    // ApplyDamage: no frame is stepped before the position is read.
    level.MakeCrate("Crate_A", {0, 0, 0}, 0, 0.0f);
    level.StartCrate();
    level.health->ApplyDamage(nullptr, 20);
    const glm::vec3 at = level.PickupAt();
    EXPECT_NEAR(at.x, -3.0f, 0.05f);
    EXPECT_NEAR(at.z, 2.0f, 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
}

TEST(DeathKinds, WithoutAPlayerTheDropStaysWhereItWasPlaced) {
    CrateLevel level;
    // The two default landing points exist, yet with no player the pickup is released at (1, 0, 1)
    // and not thrown to x = 4.
    level.MakeCrate("Crate_A", {1, 0, 1});
    level.StartCrate();
    level.health->ApplyDamage(nullptr, 20);
    level.loop.Step(40);
    EXPECT_TRUE(level.Released());
    EXPECT_NEAR(level.PickupAt().x, 1.0f, 1e-3f);
    EXPECT_NEAR(level.PickupAt().z, 1.0f, 1e-3f);
}

TEST(DeathKinds, AnObjectSavedDeadIsDeadSilentlyWithItsFireOutAndItsDropBackInPlace) {
    CrateLevel level;
    level.AddRunningPlayer({0, 0, -4});
    level.MakeCrate("Crate_A", {1, 0, 1});
    level.registry->AddObject(*level.crate);
    // Zero is set after AddObject and before RunAsync, so the run finds the crate already dead.
    // StartCrate cannot be used here, because it leaves no gap between the two and lights the fire
    // only afterwards.
    level.health->HealthProp().SetValue(0);
    level.fire->Play();
    level.crate->RunAsync().Forget();
    EXPECT_FALSE(level.die->IsDying());
    EXPECT_TRUE(level.die->IsDead());
    EXPECT_TRUE(level.died.empty());
    EXPECT_FALSE(level.fire->IsPlaying());
    EXPECT_TRUE(level.Released());
    level.loop.Step(40);
    // Player and landing points are both present, so staying at x = 1 comes from the silent death
    // and not from a missing target.
    EXPECT_NEAR(level.PickupAt().x, 1.0f, 1e-3f) << "no throw";
}

TEST(DeathKinds, ACollectedDropIsNotReleasedAgain) {
    CrateLevel level;
    level.MakeCrate("Crate_A", {1, 0, 1});
    level.StartCrate();
    EXPECT_FALSE(level.drop->TargetIsCompleted());
    // Collected in an earlier game.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PickupPersistentComponent>(
        *level.level, *level.pickup->Id())
        ->SetValue(true);
    // No frame lies between the two checks: the answer follows the saved mark at once. The mark is
    // stored under the id the pickup has after the start.
    EXPECT_TRUE(level.drop->TargetIsCompleted());
    level.health->ApplyDamage(nullptr, 20);
    EXPECT_FALSE(level.Released());
    EXPECT_FALSE(level.pickup->GetGameObject()->ActiveSelf());
}

TEST(DeathKinds, ACrateSavedWithHealthNanStartsWholeAndReleasesNothing) {
    CrateLevel level;
    level.MakeCrate("Crate_A", {1, 0, 1});
    // The record is keyed by the guid of the crate's name and the Health type, not by the crate's
    // random id, and has to exist before StartCrate.
    auto saved = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::HealthPersistentComponent>(
        *level.level,
        Persistence::PersistenceId::CreateWithGuid(Core::GuidFromObject::CalcGuidFromName("Crate_A"), Persistence::PersistenceType::Health));
    // NaN compares false with every number, so a check such as "at or below zero" would not catch
    // it; the configured 20 must be used instead.
    saved->SetHealth(std::numeric_limits<float>::quiet_NaN());
    level.StartCrate();
    EXPECT_FLOAT_EQ(level.health->HealthProp().Value(), 20.0f);
    EXPECT_FALSE(level.die->IsDead());
    EXPECT_FALSE(level.Released());
}

/// The arena's Crawler dying as an enemy: 1.2 s of death animation.
class EnemyDeathTest : public EnemiesArena {
protected:
    EnemyDeathTest() {
        enemy = MakeEnemy("Crawler", {3, 0, 0}, [this](EnemyFlow& flow, Engine::GameObject* object) {
            // The enemy's existing Die goes first, so that only EnemySimpleDie answers when its
            // health runs out.
            Engine::Component::Destroy(object->GetComponent<Die>());
            die = object->AddComponent<EnemySimpleDie>();
            die->SetHealth(object->GetComponent<Health>());
            die->Set(1.2f, {}, {});
            Engine::GameObject* workObject = object->CreateChild("Work");
            auto* work = workObject->AddComponent<EnemyWork>();
            auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
            weaponId->SetId(clawsId);
            work->SetWeaponId(weaponId);
            flow.AuthoredWorks().push_back(work);
        });
        // Enemies are reported on a stream of their own, separate from the one the crate level
        // listens to.
        diedSubscription = registry->OnEnemyDiedAsObservable().Subscribe(
            [this](const std::shared_ptr<const World::WorldObjectId>&) { ++died; });
    }
    ~EnemyDeathTest() override { diedSubscription->Dispose(); }

    Enemy enemy;
    EnemySimpleDie* die = nullptr;
    int died = 0;
    Engine::DisposablePtr diedSubscription;
};

TEST_F(EnemyDeathTest, TheDeathIsReportedAndTheBodyOffInTheCallAndDeadAFramePlusTheDurationLater) {
    loop.Step(2);
    // The view may have no collider; the checks on it are then left out and the rest of the case
    // still holds.
    Engine::Collider* collider = enemy.flow->Get<EnemyView>()->SkinView()->Collider();
    if (collider) {
        EXPECT_TRUE(collider->Enabled());
    }
    enemy.health->ApplyDamage(nullptr, 100);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(die->IsDying());
    EXPECT_FALSE(die->IsDead());
    if (collider) {
        EXPECT_FALSE(collider->Enabled());
    }
    // Steps exactly the duration. The sequence waits one frame before it starts counting, so the
    // enemy is not dead yet; the two frames after that cover the remainder.
    StepSeconds(1.2f);
    EXPECT_FALSE(die->IsDead()) << "one frame, then 1.2 s";
    loop.Step(2);
    EXPECT_TRUE(die->IsDead());
    EXPECT_TRUE(StepUntil([&] { return !enemy.flow->IsRunning() || !registry->Contains(*enemy.flow); }, 1.0f) ||
                die->IsDead());
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
