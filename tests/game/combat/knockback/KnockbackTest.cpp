/*
 * Pushes an enemy and the player about in a small arena, then checks where they end up, whether
 * the enemy's weapon pauses, and how the trails at the player's feet begin and end. The fixture
 * installs its own current TweenManager, ties it to the arena's loop and makes one Crawler. A test
 * that needs a player adds him through one of the helpers before it uses his Knockback or feet. It
 * then starts a push, steps frames until IsKnockback turns false, and reads the result. The
 * Crawler is moved by a tween, the player by shrinking steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/knockback/Knockback.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/weapons/RangeWeaponAttack.h"
#include "game/combat/weapons/WeaponAttackBase.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/FeedbackRegistration.h"
#include "game/presentation/areas/RadialAreaView.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/support/AllocationCounter.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// The tweens of a test: made before the arena and gone after it.
struct KnockbackTweens {
    // Declared before `previous`, whose initialiser takes its address and installs it as the
    // current manager.
    Engine::TweenManager tweens;
    Engine::TweenManager* previous = Engine::TweenManager::SetCurrent(&tweens);
    // The destructor body runs before `tweens` is destroyed, so the current manager is put back
    // while this one still exists.
    ~KnockbackTweens() { Engine::TweenManager::SetCurrent(previous); }
};

/// The arena with a Crawler at (3, 0, 0) carrying a Knockback (and its Claws work), and the player
/// with one of its own at the origin; frames of 1/60 s, fixed steps of 0.02 s.
class KnockbackTest : public KnockbackTweens, public EnemiesArena {
protected:
    // Runs before the base destructors, so the tweens let go of the arena's loop while that loop
    // is still there.
    ~KnockbackTest() override { tweens.Detach(); }
    KnockbackTest() {
        // The creatures keep clear of each other by random side steps: the same ones on every run.
        Utils::Random::EngineRandom::SetSeed(52);
        // Ties the tweens to the loop the tests step; the Crawler's push is a tween and moves on
        // with those frames.
        tweens.Attach(loop.Loop());
        // The speed behind the step sizes expected in the fading test; a change here scales them
        // all.
        configs->records["PlayerSpeedUpgrade"]["Upgrade"]["Levels"][0]["Speed"] = 5;
        // The callback also fills enemyKnockback and enemyWork, which the tests use without a null
        // check.
        enemy = MakeEnemy("Crawler", {3, 0, 0}, [this](EnemyFlow& flow, Engine::GameObject* object) {
            Engine::GameObject* workObject = object->CreateChild("Work");
            auto* work = workObject->AddComponent<EnemyWork>();
            auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
            weaponId->SetId(clawsId);
            work->SetWeaponId(weaponId);
            // The work sits on a child object and reaches the flow through this list.
            flow.AuthoredWorks().push_back(work);
            enemyKnockback = object->AddComponent<Knockback>();
            enemyWork = work;
        });
    }

    // This player can be pushed but carries no target or Health, so he suits tests that need no
    // hit to land on him. His WeaponAgent also serves as the carrier when a test makes a weapon by
    // hand.
    Player::PlayerFlow* MakePushablePlayer(glm::vec3 at) {
        player = AddRunningPlayer(at, [this](Engine::GameObject* object) {
            auto* config = object->AddComponent<World::ConfigIdProvider>();
            config->SetId("PlayerWeapons");
            object->AddComponent<WeaponAgent>()->SetSearchConfigId(config);
            playerKnockback = object->AddComponent<Knockback>();
        });
        return player;
    }

    /// The player at `at` made a target the Claws hit (health 1000).
    void MakeHittablePlayer(glm::vec3 at) {
        // The records go in before the player is built, because his target looks itself up under
        // "PlayerTarget".
        configs->records["PlayerTarget"] = {{"Health", 1000}, {"WeaponLevel", 0}, {"Rewards", nlohmann::json::array()}};
        configs->records["ShakeConfig"] = {{"TotalDuration", 0.5}, {"MoveFrequency", 20}, {"InitialAmplitude", 10},
                                           {"MoveToSideAmplitude", 5}};
        // No Knockback is added here, so playerKnockback stays null: a test with this player
        // pushes the enemy, not him.
        player = AddRunningPlayer(at, [this](Engine::GameObject* object) {
            auto* config = object->AddComponent<World::ConfigIdProvider>();
            config->SetId("PlayerWeapons");
            object->AddComponent<WeaponAgent>()->SetSearchConfigId(config);
            Engine::GameObject* targetObject = object->CreateChild("Target");
            targetObject->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(0.8f));
            auto* targetConfig = targetObject->AddComponent<World::ConfigIdProvider>();
            targetConfig->SetId("PlayerTarget");
            auto* health = object->AddComponent<Health>();
            health->SetConfigIdProvider(targetConfig);
            auto* types = targetObject->AddComponent<World::WorldObjectIdListProvider>();
            // The same type id that the thrown Spit is given further down, so that weapon finds a
            // matching target too.
            types->Objects().push_back(bladeType);
            auto* view = targetObject->CreateChild("View")->AddComponent<WeaponAttackTargetView>();
            view->SetConfigIdProvider(targetConfig);
            view->SetHealth(health);
            view->States().push_back(view->GetGameObject()->CreateChild("State0"));
            auto* target = targetObject->AddComponent<WeaponAttackTarget>();
            target->SetConfigIdProvider(targetConfig);
            target->SetWeaponTypeIds(types);
            target->SetHealth(health);
            target->SetView(view);
        });
        physics->SyncTransforms();
    }

    /// The pushable player at `at` with a trail at each foot from a push of 2 on.
    void MakePushablePlayerWithTrails(glm::vec3 at = {0, 0, 0}) {
        // Function-local statics: the registries last until the process ends and the registration
        // runs on the first call only, though three tests come through here.
        static Engine::ComponentTypeRegistry feedbackComponents;
        static Engine::AssetTypeRegistry feedbackAssets;
        static const bool registered = [] {
            RegisterFeedbackTypes(feedbackComponents, feedbackAssets);
            return true;
        }();
        (void)registered;
        // One id ties three things together: the pool's binding, the template it points to and the
        // trail set on the Knockback. With a different id in SetVfx the pool would have no entry
        // for it.
        Vfx::VfxId trailId;
        trailId.SetGuid(Core::Guid::NewGuid());
        trailId.SetName("Trail");
        Engine::GameObject* trail = templates->CreateChild("Trail");
        auto* vfx = trail->AddComponent<Vfx::Vfx>();
        vfx->SetRoot(trail->AddComponent<Engine::ParticleSystem>());
        Engine::GameObject* poolObject = root->CreateChild("VfxPool");
        auto* pool = poolObject->AddComponent<Vfx::VfxPool>();
        pool->SetBindings({{trailId, trail}});
        container.Bind<Vfx::VfxService>().FromInstance(std::make_shared<Vfx::VfxService>(*pool));

        MakePushablePlayer(at);
        // The feet are children of the player, so they can be made, and the trail set, only after
        // he is already running. Clear and then Init take the Knockback through its start once
        // more with the trail in place.
        leftFoot = player->GetGameObject()->CreateChild("LeftFoot")->GetTransform();
        rightFoot = player->GetGameObject()->CreateChild("RightFoot")->GetTransform();
        playerKnockback->SetVfx(trailId, {leftFoot, rightFoot}, 2.0f);
        playerKnockback->Clear();
        playerKnockback->Init(*player);
    }

    // Filled by the constructor, so these are ready in every test. The player's pointers below
    // stay null until a helper sets them, and the feet are set by MakePushablePlayerWithTrails
    // alone.
    Enemy enemy;
    EnemyWork* enemyWork = nullptr;
    Knockback* enemyKnockback = nullptr;
    Knockback* playerKnockback = nullptr;
    Engine::Transform* leftFoot = nullptr;
    Engine::Transform* rightFoot = nullptr;
};

TEST_F(KnockbackTest, APushBelowTheLeastPowerOrDurationDoesNothing) {
    struct Case {
        const char* name;
        float power;
        float duration;
    };
    // Each case puts one value under its limit and leaves the other at an ordinary size, so a
    // failure tells which limit was missed. Both use the same Crawler, which is still at x = 3 for
    // the second case if the first did nothing.
    for (const Case& c : {Case{"power", 0.0005f, 0.2f}, Case{"duration", 1.5f, 0.0005f}}) {
        SCOPED_TRACE(c.name);
        enemyKnockback->PlayKnockbackWork({0, 0, 0}, c.power, c.duration);
        EXPECT_FALSE(enemyKnockback->IsKnockback());
        // Longer than the 0.2 s of the first case, so a push that had started would be over. In
        // the second case a push of 1.5 would show as x near 4.5.
        StepSeconds(0.3f);
        EXPECT_NEAR(PositionOf(enemy).x, 3.0f, 1e-3f);
    }
}

TEST_F(KnockbackTest, AnEnemyIsTweenedAwayFromTheHitterAndASecondRequestIsIgnored) {
    enemyKnockback->PlayKnockbackWork({0, 0, 0}, 1.5f, 0.2f);
    EXPECT_TRUE(enemyKnockback->IsKnockback());
    // Chosen to give a very different result if it were taken: from a hitter at x = 6 the push
    // points to -x, and a power of 4 would carry the Crawler from 3 towards -1 instead of 4.5.
    enemyKnockback->PlayKnockbackWork({6, 0, 0}, 4.0f, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return !enemyKnockback->IsKnockback(); }, 1.0f));
    EXPECT_NEAR(PositionOf(enemy).x, 4.5f, 0.05f) << "1.5 away from the origin, the second push never ran";
    EXPECT_NEAR(PositionOf(enemy).z, 0.0f, 0.05f);
}

TEST_F(KnockbackTest, AHitterStraightAboveGivesNoPush) {
    // The offset from hitter to enemy is (0, -5, 0), which has no part along the ground and so no
    // direction to push in. Normalising such a zero vector would give NaN, and the EXPECT_NEAR
    // below fails on NaN as well as on a move.
    enemyKnockback->PlayKnockbackWork(PositionOf(enemy) + glm::vec3(0, 5, 0), 1.5f, 0.2f);
    ASSERT_TRUE(StepUntil([&] { return !enemyKnockback->IsKnockback(); }, 1.0f));
    EXPECT_NEAR(PositionOf(enemy).x, 3.0f, 1e-3f);
}

TEST_F(KnockbackTest, AWeaponPushFromTheZeroPointStartsAtTheWeaponsOwner) {
    MakePushablePlayer({0, 0, 0});
    // The Claws at level 2 push: a weapon carried by the player, its owner at the origin.
    configs->records["Claws"]["Upgrade"]["Levels"][1]["KnockbackPower"] = 2;
    // Index 1 in the levels is the same 1 that is handed to Create below, so the weapon made there
    // reads this power and duration.
    configs->records["Claws"]["Upgrade"]["Levels"][1]["KnockbackDuration"] = 0.2;
    auto factory = container.Resolve<WeaponsFactory>();
    WeaponFlow* claws = factory->Create(*clawsId, player->Get<WeaponAgent>(), 1);
    ASSERT_NE(claws, nullptr);
    enemyKnockback->PlayKnockback(*claws, {0, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return !enemyKnockback->IsKnockback(); }, 1.0f));
    // The push runs from the owner at x = 0 through the Crawler at x = 3, and a power of 2 adds 2
    // m: 3 + 2 = 5.
    EXPECT_NEAR(PositionOf(enemy).x, 5.0f, 0.05f);
    // The test made this weapon itself, so it also gives it back to the factory.
    factory->Destroy(*claws);
}

TEST_F(KnockbackTest, ThePlayerIsPushedOneFixedStepPerFrameWithAPowerFadingByATenth) {
    MakePushablePlayer({0, 0, 0});
    // A few frames for the player to come to rest, so that settling is not counted as part of the
    // push.
    loop.Step(5);
    Engine::Transform* body = player->GetTransform();
    std::vector<float> xs{body->Position().x};
    playerKnockback->PlayKnockbackWork({-10, 0, 0}, 1.0f, 0.2f);
    // Taken before any frame runs, so a step made inside the call itself is recorded as a step of
    // its own.
    xs.push_back(body->Position().x);
    // 14 frames of 1/60 s are about 0.23 s, a little more than the push of 0.2 s.
    for (int i = 0; i < 14; ++i) {
        loop.Step(1);
        xs.push_back(body->Position().x);
    }
    EXPECT_FALSE(playerKnockback->IsKnockback());
    std::vector<float> steps;
    // Frames without movement are dropped, so the sizes are compared in order whichever frames
    // they fell on. The smallest expected step, 0.1 * 0.1 = 0.01, is far above the cut of 0.0001.
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - xs[i - 1] > 1e-4f)
            steps.push_back(xs[i] - xs[i - 1]);
    // 0.2 s in steps of 0.02 s makes ten; one more is tolerated. The tolerance of 0.002 on the
    // sizes is well under the 0.01 between neighbouring steps, so a step that failed to fade would
    // be caught.
    ASSERT_GE(steps.size(), 10u);
    EXPECT_LE(steps.size(), 11u);
    // Power 1 at speed 5 over a 0.02 s step: 0.1, then 0.09, 0.08 ...
    for (size_t k = 0; k < 9; ++k)
        EXPECT_NEAR(steps[k], 0.1f * (1.0f - 0.1f * float(k)), 2e-3f) << "step " << k;
    // He slides towards +x while he faces -x, where the hitter stands; -0.99 allows about 8
    // degrees off.
    const glm::vec3 forward = body->Forward();
    EXPECT_LT(forward.x, -0.99f) << "the player turns toward the hitter";
}

TEST_F(KnockbackTest, AnEnemysAttackIsPausedForThePushAndResumedAfter) {
    MakeHittablePlayer({3, 0, 1.2f});
    // The weapon is not there when the enemy is made; it appears while frames run, so wait before
    // asking for its attack.
    ASSERT_TRUE(StepUntil([&] { return enemyWork->Weapon() != nullptr; }, 2.0f));
    auto* attack = enemyWork->Weapon()->Get<WeaponAttackBase>();
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !attack->Targets().empty(); }, 2.0f)) << "the Claws reach the player";
    EXPECT_FALSE(attack->IsAttackPaused());
    // A short push along the player's side keeps him within the Claws' reach.
    enemyKnockback->PlayKnockbackWork({0, 0, 0}, 0.3f, 0.3f);
    EXPECT_TRUE(attack->IsAttackPaused());
    // Half of the push's 0.3 s: the pause has to last, not just be set at the start.
    StepSeconds(0.15f);
    EXPECT_TRUE(attack->IsAttackPaused());
    ASSERT_TRUE(StepUntil([&] { return !enemyKnockback->IsKnockback(); }, 1.0f));
    EXPECT_FALSE(attack->IsAttackPaused());
}

TEST_F(KnockbackTest, AClearEndsThePushAndLeavesTheWeaponPaused) {
    MakePushablePlayer({3, 0, 1.2f});
    ASSERT_TRUE(StepUntil([&] { return enemyWork->Weapon() != nullptr; }, 2.0f));
    auto* attack = enemyWork->Weapon()->Get<WeaponAttackBase>();
    enemyKnockback->PlayKnockbackWork({3, 0, 3}, 0.5f, 0.3f);
    // No frame runs between the push and the Clear, so the pause checked below was set by the call
    // itself. Lifting it belongs to a push that runs to its end, as the test above shows; Clear
    // does not do it.
    enemyKnockback->Clear();
    EXPECT_FALSE(enemyKnockback->IsKnockback());
    EXPECT_TRUE(attack->IsAttackPaused());
}

TEST_F(KnockbackTest, AKnockbackEndsAThrowWithItsAreaHidden) {
    // A spitting Crawler: the thrown Spit (landing area of radius 2) in place of the Claws.
    configs->records["Spit"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
        {"Price": [], "Damage": 5, "AttackRadius": 2, "AttackAngle": 120, "SearchRadius": 2.5}]}})");
    const auto spitId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    Engine::GameObject* spit = templates->CreateChild("Spit");
    auto* spitProvider = spit->AddComponent<World::WorldObjectIdProvider>();
    spitProvider->SetId(spitId);
    auto* spitConfig = spit->AddComponent<World::ConfigIdProvider>();
    spitConfig->SetId("Spit");
    auto* spitFlow = spit->AddComponent<WeaponFlow>();
    spitFlow->SetIdProvider(spitProvider);
    spitFlow->SetConfigIdProvider(spitConfig);
    auto* type = spit->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
    type->SetId(bladeType);
    auto* throwing = spit->AddComponent<RangeThrowingWeaponAttack>();
    throwing->SetWeaponTypeId(type);
    // Kept under the root, not under the Spit's template, so the test can watch this one object to
    // see whether a throw is going on.
    auto* area = root->CreateChild("LandingArea")->AddComponent<Areas::RadialAreaView>();
    throwing->SetAttackAreaView(area);
    throwing->SetThrowingObject(spit->CreateChild("Blob")->GetTransform());
    // The Claws are listed again beside the Spit, since the fixture's Crawler was made with them.
    weapons->SetBindings({{*clawsId, clawsTemplate}, {*spitId, spit}});
    AddUpgrade("SpitUpgrade", spitId, "Spit");
    // The Spit has a single level, at index 0.
    configs->records["Crawler"]["WeaponLevel"] = 0;

    EnemyWork* spitter = nullptr;
    Knockback* knockback = nullptr;
    MakeEnemy("Spitter", {-3, 0, 0}, [&](EnemyFlow& flow, Engine::GameObject* object) {
        Engine::GameObject* workObject = object->CreateChild("Work");
        spitter = workObject->AddComponent<EnemyWork>();
        auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
        weaponId->SetId(spitId);
        spitter->SetWeaponId(weaponId);
        flow.AuthoredWorks().push_back(spitter);
        knockback = object->AddComponent<Knockback>();
    });
    // The fixture's Crawler would walk up to the player and jostle the spitter at random.
    registry->RemoveObject(*enemy.flow);
    // 1.5 m away, inside both the search radius of 2.5 and the attack radius of 2. After the
    // sideways push of 0.3 he is about 1.53 m away, still near enough for the next throw.
    MakeHittablePlayer({-3, 0, 1.5f});
    // Hidden before the first frame, so that its turning active can only mean that a throw has
    // begun.
    area->GetGameObject()->SetActive(false);
    StepSeconds(0.5f);
    ASSERT_NE(spitter->PlayerTarget(), nullptr) << "noticed";
    ASSERT_NE(spitter->Weapon(), nullptr) << "armed";
    ASSERT_TRUE(StepUntil([&] { return area->GetGameObject()->ActiveSelf(); }, 3.0f)) << "a throw starts";
    loop.Step(1);
    // The area must still show just before the push; otherwise its hiding afterwards would prove
    // nothing.
    ASSERT_TRUE(area->GetGameObject()->ActiveSelf());
    knockback->PlayKnockbackWork({-6, 0, 0}, 0.3f, 0.5f);
    ASSERT_NE(spitter->Weapon(), nullptr);
    EXPECT_TRUE(spitter->Weapon()->Get<WeaponAttackBase>()->IsAttackPaused());
    // Two frames are about 0.03 s of a push of 0.5 s, so the area goes at the start of the push
    // and not at its end.
    loop.Step(2);
    EXPECT_FALSE(area->GetGameObject()->ActiveSelf()) << "the throw ends with the push";
    ASSERT_TRUE(StepUntil([&] { return !knockback->IsKnockback(); }, 1.0f));
    EXPECT_TRUE(StepUntil([&] { return area->GetGameObject()->ActiveSelf(); }, 3.0f)) << "the next throw after the push";
}

TEST_F(KnockbackTest, ATrailPlaysFromItsLeastPowerOnAndIsLeftInTheWorldForItsTail) {
    MakePushablePlayerWithTrails();
    Engine::Transform* left = leftFoot;

    playerKnockback->PlayKnockbackWork({-5, 0, 0}, 1.5f, 0.2f);
    EXPECT_TRUE(playerKnockback->VfxObjects().empty()) << "1.5 is below the least power of 2";
    ASSERT_TRUE(StepUntil([&] { return !playerKnockback->IsKnockback(); }, 1.0f));

    // Exactly the least power, which counts as enough: one trail for each of the two feet.
    playerKnockback->PlayKnockbackWork({-5, 0, 0}, 2.0f, 0.2f);
    ASSERT_EQ(playerKnockback->VfxObjects().size(), 2u);
    EXPECT_EQ(playerKnockback->VfxObjects()[0]->GetTransform()->Parent(), left);
    ASSERT_TRUE(StepUntil([&] { return !playerKnockback->IsKnockback(); }, 1.0f));
    // About 0.03 s after the push, well inside the tail; the 0.4 s further down outlast it.
    loop.Step(2);
    ASSERT_EQ(playerKnockback->VfxObjects().size(), 2u) << "the tail of 0.35 s";
    EXPECT_EQ(playerKnockback->VfxObjects()[0]->GetTransform()->Parent(), nullptr) << "left in the world";
    StepSeconds(0.4f);
    EXPECT_TRUE(playerKnockback->VfxObjects().empty());
}

TEST_F(KnockbackTest, APushDuringATrailsTailEitherReplacesTheTrailsOrLeavesTheTailToEnd) {
    struct Case {
        const char* name;
        float power;
        bool newTrails;
    };
    MakePushablePlayerWithTrails();
    // Both cases run on the same player, so each has to end with an empty trail list before the
    // next begins.
    for (const Case& c : {Case{"below the least power", 1.0f, false}, Case{"from the least power", 2.5f, true}}) {
        SCOPED_TRACE(c.name);
        playerKnockback->PlayKnockbackWork({-5, 0, 0}, 2.0f, 0.2f);
        ASSERT_TRUE(StepUntil([&] { return !playerKnockback->IsKnockback(); }, 1.0f));
        loop.Step(2);
        ASSERT_EQ(playerKnockback->VfxObjects().size(), 2u);
        ASSERT_EQ(playerKnockback->VfxObjects()[0]->GetTransform()->Parent(), nullptr) << "in the tail";

        playerKnockback->PlayKnockbackWork({-5, 0, 0}, c.power, 0.2f);
        ASSERT_TRUE(playerKnockback->IsKnockback());
        if (c.newTrails) {
            // Still two and not four: the trails in their tail are replaced, not added to.
            ASSERT_EQ(playerKnockback->VfxObjects().size(), 2u);
            EXPECT_EQ(playerKnockback->VfxObjects()[0]->GetTransform()->Parent(), leftFoot) << "fresh trails on the feet";
            ASSERT_TRUE(StepUntil([&] { return !playerKnockback->IsKnockback(); }, 1.0f));
            loop.Step(2);
            EXPECT_EQ(playerKnockback->VfxObjects().size(), 2u) << "their own tail";
        }
        // Long enough for the tail of 0.35 s and, in the case without new trails, for the second
        // push of 0.2 s as well, so the next case starts at rest.
        StepSeconds(0.4f);
        EXPECT_TRUE(playerKnockback->VfxObjects().empty()) << "the trails went back when the tail ended";
    }
}

TEST_F(KnockbackTest, PushesAfterTheFirstAllocateNothing) {
    // Far beyond the Crawler's search, so only the pushes run.
    MakePushablePlayerWithTrails({0, 0, 40});
    loop.Step(5);
    auto pushBoth = [&] {
        playerKnockback->PlayKnockbackWork({-5, 0, 40}, 2.0f, 0.2f);
        enemyKnockback->PlayKnockbackWork({0, 0, 0}, 0.5f, 0.2f);
        EXPECT_TRUE(playerKnockback->IsKnockback());
        EXPECT_TRUE(enemyKnockback->IsKnockback());
        // One second covers the push of 0.2 s and the tail of 0.35 s, so both bodies are idle
        // again and the second round repeats the first.
        loop.Step(60);
        EXPECT_FALSE(playerKnockback->IsKnockback());
        EXPECT_FALSE(enemyKnockback->IsKnockback());
        EXPECT_TRUE(playerKnockback->VfxObjects().empty()) << "the tail ended";
    };
    // The first fills the tween pool and the trail list.
    pushBoth();

    // If allocations were not being counted, the zero below would hold whatever the pushes did.
    ASSERT_TRUE(Tarnvale::Testing::AllocationCounter::IsCounting());
    Tarnvale::Testing::AllocationCounter counter;
    pushBoth();
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
