/*
 * Steps acid pools through game time by hand and checks what they do to targets, to their own look
 * and to each other. MakePool builds a pool, adds it to the registry and normally runs it, and the
 * first pulse falls inside that run, so a target meant to take it must exist before the pool does.
 * After that two rhythms matter: pulses one AttackDelay apart, and a half-second tick that updates
 * radius, size and material. StepSeconds moves both on, and the tests read the results from
 * health, pulse counts and the renderer.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/expeditions/world/AcidObjectFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

using Combat::Health;
using Combat::WeaponAttackTarget;

// A binary fraction, so that half seconds fall on frames exactly.
constexpr float kAcidFrame = 0.0625f;

/// Pools and targets on a level stepped at 1/16 s frames. Each pool is a target itself (a health of
/// 60, a trigger sphere of its radius), drawn with an idle and an active material.
class AcidObjectFlowTest : public Combat::Testing::WeaponsFixture {
protected:
    struct Pool {
        AcidObjectFlow* flow = nullptr;
        Health* health = nullptr;
        WeaponAttackTarget* target = nullptr;
        Engine::MeshRenderer* renderer = nullptr;
    };

    // The default pool deals 4 damage with a delay of 1 s, the numbers behind the expected healths
    // of 96 and 92 below. The two materials differ in colour, so a swap can be told from the drawn
    // colour too.
    AcidObjectFlowTest() {
        tweens.Attach(loop.Loop());
        AcidConfig("Acid_Small", 4, 1);
        configs->records["AcidPool"] = {{"Health", 60}, {"WeaponLevel", 0}, {"Rewards", nlohmann::json::array()}};
        idle->SetColor(Engine::Color(0.1f, 0.6f, 0.1f, 0.6f));
        active->SetColor(Engine::Color(0.5f, 1.0f, 0.4f, 0.8f));
    }
    // Undoes the Attach of the constructor while the fixture's loop still exists, as base class
    // members go after this body.
    ~AcidObjectFlowTest() override { tweens.Detach(); }

    // Writes the whole record, replacing one of the same id. A pool reads its record by id, so the
    // record has to be there before MakePool is called with that id.
    void AcidConfig(const std::string& id, float damage, float delay) {
        configs->records[id] = {{"Damage", damage}, {"AttackDelay", delay}, {"KnockbackPower", 3}, {"KnockbackDuration", 0.2}};
    }

    /// A pool at `at`, added to the registry; `run` runs it too.
    Pool MakePool(const std::string& name, glm::vec3 at, float radius, bool run = true,
                  const std::string& config = "Acid_Small") {
        Pool made;
        made.flow = MakeFlow<AcidObjectFlow>(name, config);
        made.flow->SetConfigIdProvider(ConfigOf(*made.flow));
        made.flow->SetRadius(radius);
        made.flow->GetTransform()->SetPosition(at);
        // The body's own config (health, level) sits on a child, as the levels author it.
        auto* body = made.flow->GetGameObject()->CreateChild("Body");
        auto* bodyConfig = body->AddComponent<World::ConfigIdProvider>();
        bodyConfig->SetId("AcidPool");
        // Health, target and view share the body's provider, while the flow keeps its own, so
        // "AcidPool" gives the 60 health and the acid record gives the damage and delay.
        made.health = body->AddComponent<Health>();
        made.health->SetConfigIdProvider(bodyConfig);
        auto* types = body->AddComponent<World::WorldObjectIdListProvider>();
        types->Objects().push_back(blade);
        made.target = body->AddComponent<WeaponAttackTarget>();
        made.target->SetConfigIdProvider(bodyConfig);
        made.target->SetWeaponTypeIds(types);
        made.target->SetHealth(made.health);
        auto* view = body->CreateChild("View")->AddComponent<Combat::WeaponAttackTargetView>();
        view->SetConfigIdProvider(bodyConfig);
        view->SetHealth(made.health);
        made.target->SetView(view);
        body->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(2 * radius, 0.2f, 2 * radius));
        made.renderer = body->AddComponent<Engine::MeshRenderer>();
        made.renderer->SetShape(Engine::PrimitiveType::Cylinder);
        // The pool starts on the shared idle material, the same object for all pools of a test, so
        // a value written to it would show on the others as well.
        made.renderer->SetSharedMaterial(idle);
        // Tells the flow which target is its own body. The collider lies within the pool's reach,
        // and the overlap test expects the body to be found but not hurt.
        made.flow->SetSelfAttackTarget(made.target);
        made.flow->SetHealth(made.health);
        made.flow->SetMeshRenderer(made.renderer);
        made.flow->SetActiveMaterial(active);
        world->AddObject(*made.flow);
        // The body was placed and given its collider just now. Physics has to know this before
        // Run, because the first pulse looks for targets at once, without a frame in between.
        physics->SyncTransforms();
        if (run)
            Run(*made.flow);
        return made;
    }

    void Frame() { loop.Loop().Step(kAcidFrame); }
    // Rounds to the nearest whole frame: 0.9375 s is 15 frames and 0.125 s is 2. The added half
    // keeps a quotient that lands just under a whole number from losing a frame.
    void StepSeconds(float seconds) {
        for (int i = 0; i < int(seconds / kAcidFrame + 0.5f); ++i)
            Frame();
    }
    static float HealthOf(const Health* health) { return health->HealthProp().Value(); }
    // The fallback of -1 lies outside the expected 0 to 1, so a size that was not written cannot
    // pass for the 0 of a spent pool.
    static float SizeOf(const Pool& pool) { return pool.renderer->DrawnMaterial()->GetFloat(AcidObjectFlow::Size(), -1); }

    std::shared_ptr<Engine::Material> idle = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> active = std::make_shared<Engine::Material>();
};

TEST_F(AcidObjectFlowTest, TheFirstPulseComesAtOnceWithTheAuthoredRadiusThenEveryAttackDelay) {
    // Both crates come before the pool, to be there for the first pulse. At distance 2 the first
    // lies inside the radius of 2.5 and drops from 100 to 96; the second, at 4, stays out of
    // reach.
    auto inside = MakeTargetAt("Crate", glm::vec3(2, 0, 0), 100);
    auto beyond = MakeTargetAt("FarCrate", glm::vec3(4, 0, 0), 100);
    MakePool("Pool", glm::vec3(0), 2.5f);
    EXPECT_FLOAT_EQ(HealthOf(inside.health), 96) << "at once, within 2.5";
    EXPECT_FLOAT_EQ(HealthOf(beyond.health), 100);
    // 15 frames stop one short of the 1 s delay. The two frames that follow lead to 1.0625 s, just
    // past the second pulse.
    StepSeconds(0.9375f);
    EXPECT_FLOAT_EQ(HealthOf(inside.health), 96) << "not before the delay";
    StepSeconds(0.125f);
    EXPECT_FLOAT_EQ(HealthOf(inside.health), 92) << "one AttackDelay later";
}

// Each case: the pool's health after a blow, and the radius and "_Size" from the next tick.
struct ShrinkCase {
    const char* name;
    float health;
    float radius;
    float size;
};

TEST_F(AcidObjectFlowTest, FromTheFirstTickRadiusAndSizeFollowTheHealthFraction) {
    // Radius is 3 * health / 60 and size is health / 60: a health of 10 gives 0.5 and 1/6. Zero is
    // included to show that both reach 0.
    const ShrinkCase cases[] = {
        {"full", 60, 3, 1},
        {"half", 30, 1.5f, 0.5f},
        {"a sixth", 10, 0.5f, 1.0f / 6},
        {"spent", 0, 0, 0},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pool pool = MakePool(std::string("Pool_") + c.name, glm::vec3(0), 3);
        // Sets the value directly, without a blow, so the radius is shown to follow the health
        // itself and not the damage call.
        pool.health->HealthProp().SetValue(c.health);
        EXPECT_FLOAT_EQ(pool.flow->Radius(), 3) << "the radius waits for the tick";
        StepSeconds(0.5f);
        EXPECT_NEAR(pool.flow->Radius(), c.radius, 1e-5f);
        EXPECT_NEAR(SizeOf(pool), c.size, 1e-5f);
        // The pools share the origin, so each is stopped before the next one is made there.
        pool.flow->Stop();
    }
}

TEST_F(AcidObjectFlowTest, ThePoolShowsItsActiveMaterialForOneTickAfterAHitFromItsFirstTickOn) {
    // The ticks fall at 0.5 s steps. The first shows active, the second idle; after the blow the
    // third shows active and the fourth idle again.
    Pool pool = MakePool("Pool", glm::vec3(0), 2);
    EXPECT_EQ(pool.renderer->SharedMaterial(), idle);
    StepSeconds(0.5f);
    EXPECT_EQ(pool.renderer->SharedMaterial(), active) << "the current health counts as a hit at the start";
    StepSeconds(0.5f);
    EXPECT_EQ(pool.renderer->SharedMaterial(), idle);
    pool.health->ApplyDamage(nullptr, 15);
    // 15 of 60 health are gone, which leaves 45 / 60 = 0.75. No frame has passed since the blow,
    // so the size comes from the hit and not from the tick.
    EXPECT_NEAR(pool.renderer->GetMaterial().GetFloat(AcidObjectFlow::Size()), 0.75f, 1e-5f) << "a hit sizes at once";
    StepSeconds(0.5f);
    EXPECT_EQ(pool.renderer->SharedMaterial(), active);
    EXPECT_EQ(pool.renderer->DrawnMaterial()->GetColor(), active->GetColor());
    StepSeconds(0.5f);
    EXPECT_EQ(pool.renderer->SharedMaterial(), idle);
    EXPECT_FALSE(idle->HasFloat(AcidObjectFlow::Size())) << "the size is the renderer's own, not the shared material's";
}

TEST_F(AcidObjectFlowTest, OverlappingPoolsSpareEachOtherAndNoPoolHitsItsOwnBody) {
    Pool first = MakePool("Pool_1", glm::vec3(0), 2.5f);
    Pool second = MakePool("Pool_2", glm::vec3(1.5f, 0, 0), 2);
    // Made after both pools have run, so it misses their first pulses. In the 2.5 s that follow
    // each pool pulses at 1 s and 2 s: four pulses of 4 damage take the crate from 100 to 84.
    auto between = MakeTargetAt("Crate", glm::vec3(0.75f, 0, 0), 100);
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(HealthOf(first.health), 60);
    EXPECT_FLOAT_EQ(HealthOf(second.health), 60);
    // The three are the pool's own body, the other pool and the crate. Without this check the
    // unchanged healths could simply mean that the pools were out of reach.
    EXPECT_GE(first.flow->Targets().size(), 3u) << "its own body and the other pool were in reach";
    EXPECT_FLOAT_EQ(HealthOf(between.health), 100 - 4 * 4) << "the crate took both pools' pulses but the first";
}

TEST_F(AcidObjectFlowTest, WithInputBlockedAPulseHitsNothingAndTheNextComesAnAttackDelayLater) {
    Engine::EventSystem events;
    auto input = std::make_shared<Player::PlayerInputService>(
        root->CreateChild("JoystickArea")->AddComponent<Engine::RectTransform>(), nullptr, events, nullptr);
    // Bound before the pool is made, so the pool's first pulse already meets the blocked input.
    container->Bind<Player::PlayerInputService>().FromInstance(input);
    auto target = MakeTargetAt("Crate", glm::vec3(1, 0, 0), 100);
    // The block lasts as long as this handle is held. The pulse at 0 s is counted but hits
    // nothing; the handle goes at 0.5 s, at 0.9375 s nothing has changed, and by 1.0625 s the
    // second pulse has taken 4.
    auto block = input->BlockInput();
    Pool pool = MakePool("Pool", glm::vec3(0), 2);
    EXPECT_EQ(pool.flow->PulseCount(), 1);
    EXPECT_FLOAT_EQ(HealthOf(target.health), 100);
    StepSeconds(0.5f);
    block->Dispose();
    StepSeconds(0.4375f);
    EXPECT_FLOAT_EQ(HealthOf(target.health), 100) << "the free input does not bring the pulse forward";
    StepSeconds(0.125f);
    EXPECT_EQ(pool.flow->PulseCount(), 2);
    EXPECT_FLOAT_EQ(HealthOf(target.health), 96);
}

TEST_F(AcidObjectFlowTest, HealthZeroEndsThePulsesForGoodAndTheTickGoesOnIdle) {
    auto target = MakeTargetAt("Crate", glm::vec3(1, 0, 0), 100);
    Pool pool = MakePool("Pool", glm::vec3(0), 2);
    // The blow takes the full 60, and pulsing has to end with it, before a frame is stepped.
    pool.health->ApplyDamage(nullptr, 60);
    EXPECT_FALSE(pool.flow->IsPulsing());
    StepSeconds(2);
    // Refilling the health tests that the end is final: the 2 s after it would hold further pulses
    // if the pool took them up again, yet the count stays at 1.
    pool.health->HealthProp().SetValue(60);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(HealthOf(target.health), 96) << "only the first pulse";
    EXPECT_EQ(pool.flow->PulseCount(), 1);
    EXPECT_FALSE(pool.flow->IsPulsing()) << "a spent pool does not restart";
}

TEST_F(AcidObjectFlowTest, AnUnloadedLevelEndsTheLoops) {
    auto target = MakeTargetAt("Crate", glm::vec3(1, 0, 0), 100);
    Pool pool = MakePool("Pool", glm::vec3(0), 2);
    EXPECT_FLOAT_EQ(HealthOf(target.health), 96);
    // The level goes: its registry, then its objects.
    world->Dispose();
    // The flow goes with its object, so `pool.flow` must not be touched from here on; the test
    // looks at the crate alone. Three seconds would have room for three more pulses.
    Engine::GameObject::Destroy(pool.flow->GetGameObject());
    StepSeconds(3);
    EXPECT_FLOAT_EQ(HealthOf(target.health), 96) << "no pulse after the level (the sanitizer build watches the tick)";
}

TEST_F(AcidObjectFlowTest, BadConfigsAreRefusedNamingTheRecordAndTheField) {
    struct BadCase {
        const char* field;
        float damage;
        float delay;
    };
    // Zero and a negative number are both refused as a delay, and a negative number as damage. The
    // other value of each record is a good one, so the field named in the message has to be the
    // bad one.
    const BadCase cases[] = {{"AttackDelay", 4, 0}, {"AttackDelay", 4, -1}, {"Damage", -4, 1}};
    int number = 0;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.field);
        // The running number gives each case its own record and object, Acid_Bad_1 and so on, so
        // the lookup by name below finds the pool of this case.
        const std::string config = "Acid_Bad_" + std::to_string(++number);
        AcidConfig(config, c.damage, c.delay);
        try {
            // With `run` false the pool is not started, so the exception has to come from building
            // or adding it.
            MakePool("BadPool_" + config, glm::vec3(0), 2, false, config);
            FAIL() << "a bad record is refused";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // The id is searched with its quotes, so a longer id that merely begins with it would
            // not match.
            EXPECT_NE(what.find("\"" + config + "\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
        // MakePool threw and returned nothing, but the object it had created is still under the
        // root, so the flow is fetched from there by name.
        auto* left = root->GetTransform()->Find("BadPool_" + config)->GetGameObject()->GetComponent<AcidObjectFlow>();
        EXPECT_FALSE(world->Contains(*left)) << "the pool is left out of the level";
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
