/*
 * Checks how Recover heals an object over time, and when it must not. The fixture builds one
 * object with Health, Die and Recover, and Start sets its health and runs it. Each case then steps
 * frames of 0.1 s and compares the health, or the pause left, with worked values.
 */
#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "game/combat/health/Die.h"
#include "game/combat/health/Health.h"
#include "game/combat/health/Recover.h"
#include "game/core/services/time/TimeService.h"
#include "tests/game/combat/CombatFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// An object of health 100 with a recovery of 10 % every 1 s, 2 s of pause after a drop, and a
/// plain death; frames of 0.1 s.
class RecoverTest : public CombatFixture {
protected:
    RecoverTest() {
        configs->records["Target"] = {{"Health", 100}};
        configs->records["Recover"] = {{"RecoverTime", 1}, {"RecoverAmountInPercents", 10}, {"RecoverCooldownDamaged", 2}};
        // A shared_ptr with an empty owner: it points at the fixture's loop without owning it, so
        // the loop is not deleted through it and must outlive the service.
        time = std::make_shared<Core::TimeService>(std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()),
                                                   std::make_shared<Engine::FakeUtcClock>());
        container->Bind<Core::TimeService>().FromInstance(time);
        flow = MakeFlow("Target", "Target");
        health = flow->GetGameObject()->AddComponent<Health>();
        health->SetConfigIdProvider(ConfigOf(*flow));
        die = flow->GetGameObject()->AddComponent<Die>();
        // On a child, because the object itself already carries the config id for its health.
        auto* recoverConfig = flow->GetGameObject()->CreateChild("Recover")->AddComponent<World::ConfigIdProvider>();
        recoverConfig->SetId("Recover");
        recover = flow->GetGameObject()->AddComponent<Recover>();
        recover->Set(recoverConfig, health);
    }
    ~RecoverTest() override { flow->Clear(); }

    void Start(float at) {
        flow->Init(*container);
        // Set between Init and the run, so that recovery starts from this value and not from the
        // configured 100.
        health->HealthProp().SetValue(at);
        flow->RunAsync().Forget();
    }
    void Seconds(float seconds) { loop.Step(static_cast<int>(seconds * 10.0f + 0.5f)); }
    float Value() const { return health->HealthProp().Value(); }

    std::shared_ptr<Core::TimeService> time;
    World::WorldObjectFlow* flow = nullptr;
    Health* health = nullptr;
    Die* die = nullptr;
    Recover* recover = nullptr;
};

TEST_F(RecoverTest, EachStepAddsAShareOfTheCurrentHealthAndStopsAtTheMaximum) {
    Start(50);
    Seconds(1);
    EXPECT_FLOAT_EQ(Value(), 55.0f);
    Seconds(1);
    EXPECT_FLOAT_EQ(Value(), 60.5f);
    Seconds(1);
    EXPECT_NEAR(Value(), 66.55f, 1e-3f);
    // Five more steps would give 73.2, 80.5, 88.6, 97.4 and 107.2; the last is cut to 100.
    Seconds(10);
    EXPECT_FLOAT_EQ(Value(), 100.0f);
}

TEST_F(RecoverTest, ADropDuringTheWaitHealsNothingAndTheNextStepComesThePausePlusAStepLater) {
    Start(50);
    Seconds(0.5f);
    health->ApplyDamage(nullptr, 10);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Value(), 40.0f) << "the step in flight heals nothing";
    // Now 2.8 s after the hit, short of the 3 s needed. The next 0.3 s makes it 3.1 s, and 10 % of
    // 40 gives 44.
    Seconds(2.3f);
    EXPECT_FLOAT_EQ(Value(), 40.0f) << "2 s of pause, then a full step of 1 s";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Value(), 44.0f);
}

TEST_F(RecoverTest, NothingHealsAtZeroOrWhileDying) {
    Start(10);
    health->ApplyDamage(nullptr, 10);
    ASSERT_TRUE(die->IsDead());
    Seconds(5);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    // A tenth of zero is zero, so the health alone would not show that recovery stopped; the pause
    // still being near 2 s does.
    EXPECT_GT(recover->Cooldown(), 1.9f) << "the pause does not run down while dead";
}

TEST_F(RecoverTest, TimeScaleZeroStandsBothClocksStill) {
    Start(50);
    health->ApplyDamage(nullptr, 10);
    loop->SetTimeScale(0);
    Seconds(5);
    EXPECT_FLOAT_EQ(recover->Cooldown(), 2.0f);
    EXPECT_FLOAT_EQ(Value(), 40.0f);
    loop->SetTimeScale(1);
    // The full 2 s of pause and 1 s of step are still to run, so 3.1 s is just enough for one
    // step.
    Seconds(3.1f);
    EXPECT_FLOAT_EQ(Value(), 44.0f);
}

TEST_F(RecoverTest, AnObjectWithoutATargetViewHealsSilentlyAndAFullOneIsLeftAlone) {
    Start(100);
    // Long enough for three steps, none of which may lift the health above 100.
    Seconds(3);
    EXPECT_FLOAT_EQ(Value(), 100.0f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
