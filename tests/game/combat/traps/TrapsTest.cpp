/*
 * Runs timed traps, spike traps, saws and moving rails, and checks when they hurt, when they stop
 * and how they refuse bad data. Tests write a config record, build a hazard, run it and advance
 * time with Frame(), which steps the loop and then the clock `now`. RecordingTrapView stamps
 * window starts and ends with that clock and HitTimes() does so for lost health, so the two can be
 * compared. A hazard's record is written before the hazard is built, and its points and view are
 * in place before it joins the world.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/knockback/Knockback.h"
#include "game/combat/traps/MoveObjectComponent.h"
#include "game/combat/traps/SawObjectFlow.h"
#include "game/combat/traps/SpikeTrapFlow.h"
#include "game/combat/traps/TrapObjectAnimationView.h"
#include "game/combat/traps/TrapObjectFlow.h"
#include "game/combat/traps/TrapObjectVfxView.h"
#include "game/player/input/PlayerInputService.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

// A binary fraction, so that quarter seconds fall on frames exactly.
constexpr float kFrame = 0.0625f;

/// Every window start and end a timed trap showed, with the trap's clock.
class RecordingTrapView : public TrapObjectViewBase {
public:
    struct Call {
        bool attack;
        int index;
        float at;
    };
    // `now` still holds the frame's start while the loop steps, so a window opened in the very
    // first frame is stamped 0.
    void OnAttack(int indexTarget) override { calls.push_back({true, indexTarget, *clock}); }
    void OnStopAttack(int indexTarget) override { calls.push_back({false, indexTarget, *clock}); }
    // If the last call was an end, the trap is resting and the answer is -1, as it is before the
    // first window.
    int Active() const { return !calls.empty() && calls.back().attack ? calls.back().index : -1; }
    // Points at the fixture's `now`. MakeTimedTrap() sets it before the trap joins the world,
    // because both callbacks read through it.
    const float* clock = nullptr;
    std::vector<Call> calls;
};

/// Targets on a level with traps, stepped at 1/16 s frames with a clock of game seconds.
class TrapsTest : public WeaponsFixture {
protected:
    // Tweens share the loop with the flows, so one Frame() advances both.
    TrapsTest() { tweens.Attach(loop.Loop()); }
    ~TrapsTest() override {
        // The start hook is static and would otherwise carry over into the next test of the
        // process.
        MoveObjectComponent::SetStartIndexForTesting(nullptr);
        tweens.Detach();
    }

    // The loop steps before the clock moves, so the view stamps a frame's start and HitTimes() its
    // end. An event in the frame from 0.25 to 0.3125 s reads 0.25 in the one and 0.3125 in the
    // other, which is why the timing checks allow one kFrame.
    void Frame() {
        loop.Loop().Step(kFrame);
        now += kFrame;
    }
    // Rounds to whole frames: 0.4 s is 6.4 frames and runs 6 (0.375 s), while 1.1 s is 17.6 and
    // runs 18 (1.125 s).
    void StepSeconds(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            Frame();
    }

    /// A timed trap over `points` (one per position) with the recording view, added, not run.
    TrapObjectFlow* MakeTimedTrap(const std::string& config, std::vector<glm::vec3> points) {
        auto* trap = MakeFlow<TrapObjectFlow>("Trap", config);
        trap->SetConfigIdProvider(ConfigOf(*trap));
        // At this radius a target standing on point 0 is out of reach of a second point 5 units
        // away, which the two-point tests rely on.
        trap->SetRadius(0.6f);
        for (size_t i = 0; i < points.size(); ++i) {
            auto* point = trap->GetGameObject()->CreateChild("Point" + std::to_string(i))->GetTransform();
            point->SetPosition(points[i]);
            trap->TrapTargets().push_back(point);
        }
        // The fixture remembers one view, so with two timed traps in a test `view` would be the
        // later one's.
        view = trap->GetGameObject()->CreateChild("View")->AddComponent<RecordingTrapView>();
        view->clock = &now;
        world->AddObject(*trap);
        return trap;
    }
    // A damage of 1 makes the health lost equal to the number of pulses that hit.
    void TimedConfig(const std::string& id, float attackTime, int attackTimes, float inactive = 1, float start = 0) {
        configs->records[id] = {{"Damage", 1},          {"StartDelay", start}, {"InactiveDelay", inactive},
                                {"AttackTime", attackTime}, {"AttackTimes", attackTimes}, {"KnockbackPower", 1},
                                {"KnockbackDuration", 0.2}};
    }
    void SawConfigRecord(const std::string& id, float delay, float damage = 8) {
        configs->records[id] = {{"Damage", damage}, {"AttackDelay", delay}, {"KnockbackPower", 1},
                                {"KnockbackDuration", 0.2}};
    }
    // Places the hazard before it joins the world and leaves running it to the caller, who may
    // still set more, such as the saw's width.
    template <typename Flow>
    Flow* MakeSawLike(const std::string& config, glm::vec3 at, float radius) {
        auto* flow = MakeFlow<Flow>(std::is_same_v<Flow, SawObjectFlow> ? "Saw" : "SpikeTrap", config);
        flow->SetConfigIdProvider(ConfigOf(*flow));
        flow->SetRadius(radius);
        flow->GetTransform()->SetPosition(at);
        world->AddObject(*flow);
        return flow;
    }
    /// The clock at each loss of the target's health while `steps` frames run.
    std::vector<float> HitTimes(Target& target, int steps) {
        std::vector<float> times;
        float last = target.health->HealthProp().Value();
        for (int i = 0; i < steps; ++i) {
            Frame();
            // Health is compared once a frame, so two losses within one frame make a single entry;
            // a gain makes none but moves the mark.
            const float health = target.health->HealthProp().Value();
            if (health < last)
                times.push_back(now);
            last = health;
        }
        return times;
    }
    float Health(const Target& target) const { return target.health->HealthProp().Value(); }

    float now = 0;
    RecordingTrapView* view = nullptr;
};

TEST_F(TrapsTest, AWindowOfOneSecondAndFourPulsesHitsAtEachQuarterAndStopsAtTheSecond) {
    // Four pulses over 1 s are 0.25 s apart, at 0, 0.25, 0.5 and 0.75 s. The first belongs to the
    // window's start, so none falls at 1 s.
    TimedConfig("Vent", 1, 4);
    auto target = MakeTargetAt("Crate", glm::vec3(0), 100);
    auto* trap = MakeTimedTrap("Vent", {glm::vec3(0)});
    Run(*trap);
    Frame();
    ASSERT_EQ(view->Active(), 0) << "the window opens on the first frame without a start delay";
    EXPECT_FLOAT_EQ(Health(target), 99) << "the first pulse falls at the window's start";
    const float start = view->calls[0].at;
    // 20 frames are 1.25 s: enough for the other three pulses, the window's end and part of the 1
    // s rest, but short of the next window near 2 s.
    const auto times = HitTimes(target, 20);
    ASSERT_EQ(times.size(), 3u) << "four pulses in the window, none in the rest";
    EXPECT_NEAR(times[0] - start, 0.25f, kFrame);
    EXPECT_NEAR(times[1] - start, 0.5f, kFrame);
    EXPECT_NEAR(times[2] - start, 0.75f, kFrame);
    ASSERT_EQ(view->calls.size(), 2u);
    EXPECT_FALSE(view->calls[1].attack);
    EXPECT_NEAR(view->calls[1].at - start, 1.0f, kFrame);
    EXPECT_FLOAT_EQ(Health(target), 96);
}

TEST_F(TrapsTest, APlayerOnPointZeroOfTwoIsHurtInThatWindowOnly) {
    TimedConfig("Vent", 1, 4, 0.5f);
    auto target = MakeTargetAt("Crate", glm::vec3(0), 100);
    auto* trap = MakeTimedTrap("Vent", {glm::vec3(0), glm::vec3(5, 0, 0)});
    Run(*trap);
    float last = Health(target);
    int hitsOutside = 0;
    // 120 frames are 7.5 s. Two points, each with a 1 s window and a 0.5 s rest, make a 3 s cycle,
    // so point 0 opens near 0, 3 and 6 s and the loop ends in a rest, with no window half counted.
    for (int i = 0; i < 120; ++i) {
        const int before = view->Active();
        Frame();
        // The frame that opens a window also carries its first pulse, so point 0 may be active on
        // either side of the frame. A hit is outside when it was active on neither.
        if (Health(target) < last && before != 0 && view->Active() != 0)
            ++hitsOutside;
        last = Health(target);
    }
    EXPECT_EQ(hitsOutside, 0);
    EXPECT_LE(Health(target), 100 - 4 * 2) << "point 0's windows hurt in full";
    EXPECT_EQ(int(100 - Health(target)) % 4, 0) << "four pulses a window";
}

TEST_F(TrapsTest, BlockedInputStopsTheHitsButNotTheViews) {
    Engine::EventSystem events;
    auto input = std::make_shared<Player::PlayerInputService>(
        root->CreateChild("JoystickArea")->AddComponent<Engine::RectTransform>(), nullptr, events, nullptr);
    // The service is bound, and its input blocked, before the trap is built, so the block covers
    // the first pulse too.
    container->Bind<Player::PlayerInputService>().FromInstance(input);
    auto block = input->BlockInput();
    TimedConfig("Vent", 1, 4, 0.5f);
    auto target = MakeTargetAt("Crate", glm::vec3(0), 100);
    auto* trap = MakeTimedTrap("Vent", {glm::vec3(0)});
    Run(*trap);
    // Windows of 1 s with rests of 0.5 s fit twice into 3 s: two starts and two ends make the four
    // calls.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Health(target), 100);
    EXPECT_GE(view->calls.size(), 4u) << "the windows go on";
    block->Dispose();
}

TEST_F(TrapsTest, SwitchingOffMidWindowLetsTheWindowAndRestFinishThenWaits) {
    TimedConfig("Vent", 1, 4, 1);
    auto target = MakeTargetAt("Crate", glm::vec3(0), 100);
    auto* trap = MakeTimedTrap("Vent", {glm::vec3(0), glm::vec3(5, 0, 0)});
    Run(*trap);
    // Six frames, 0.375 s: the pulses at 0 and 0.25 s have fallen and two are still to come when
    // the trap is switched off.
    StepSeconds(0.4f);
    trap->SetActive(false);
    // The window ends near 1 s and its rest near 2 s, so these 4 s would have shown point 1's
    // window if the trap had not waited.
    StepSeconds(4);
    EXPECT_FLOAT_EQ(Health(target), 96) << "the window's four pulses all fell";
    ASSERT_EQ(view->calls.size(), 2u) << "point 1 waits";
    EXPECT_FALSE(view->calls[1].attack);
    trap->SetActive(true);
    Frame();
    Frame();
    ASSERT_EQ(view->calls.size(), 3u);
    EXPECT_EQ(view->calls[2].index, 1);
}

TEST_F(TrapsTest, ATrapBreakingACratePaysNothingAndShowsNoFlyToast) {
    // Pulses of 30 against 100 health: three leave 10 and the fourth, at 0.75 s, breaks the crate
    // within the second that is run.
    configs->records["Vent"] = {{"Damage", 30}, {"StartDelay", 0}, {"InactiveDelay", 1}, {"AttackTime", 1},
                                {"AttackTimes", 4}};
    // The crate has a level and 5 Wood to give, so a level check or a payout on a trap's hit would
    // show in the results.
    auto crate = MakeTarget("Crate", 100, 3, R"([{"Name": "Wood", "Amount": 5, "Chance": -1}])", 5, false);
    crate.flow->GetGameObject()->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    Run(*crate.flow);
    // The collider was added by hand, so physics is brought up to date before the trap runs.
    physics->SyncTransforms();
    auto* trap = MakeTimedTrap("Vent", {glm::vec3(0)});
    Run(*trap);
    StepSeconds(1);
    EXPECT_LE(Health(crate), 0) << "no level gate for a trap";
    EXPECT_EQ(Amount("Wood"), 0);
    EXPECT_EQ(toasts->flyToasts, 0);
}

TEST_F(TrapsTest, ATrapPushesWithItsOwnConfig) {
    TimedConfig("Vent", 1, 4);
    // Off the trap's centre, so that "away" has a direction (+x), yet within its radius of 0.6.
    auto target = MakeTargetAt("Crate", glm::vec3(0.3f, 0, 0), 100);
    auto* knockback = target.flow->GetGameObject()->AddComponent<Knockback>();
    // The knockback is added when the target is already in the world. Leaving, entering and
    // running again takes the flow through its set-up with the new component present.
    world->RemoveObject(*target.flow);
    world->AddObject(*target.flow);
    Run(*target.flow);
    auto* trap = MakeTimedTrap("Vent", {glm::vec3(0)});
    Run(*trap);
    Frame();
    EXPECT_TRUE(knockback->IsKnockback());
    StepSeconds(0.5f);
    EXPECT_GT(target.flow->GetTransform()->Position().x, 0.3f) << "away from the trap";
}

TEST_F(TrapsTest, ASpikeTrapWithATwoSecondDelayHurtsANewcomerWithinTwoSeconds) {
    SawConfigRecord("SpikeTrap", 2);
    auto target = MakeTargetAt("Crate", glm::vec3(10, 0, 0), 100);
    auto* spikes = MakeSawLike<SpikeTrapFlow>("SpikeTrap", glm::vec3(0), 1.2f);
    Run(*spikes);
    // The pulse at the run's start falls in this frame, while the crate is still 10 units away, so
    // it hurts nobody.
    Frame();
    target.flow->GetTransform()->SetPosition(glm::vec3(0.5f, 0, 0));
    // The crate was moved directly through its transform, so physics is told before the next
    // pulse.
    physics->SyncTransforms();
    // With the frame before, 90 frames reach about 5.7 s. Pulses every 2 s from the run's start
    // hit at 2 and 4 s, and the next would come at 6 s. Were the delay counted from the crate's
    // arrival, it would still pass the first check but lose the rhythm.
    const auto times = HitTimes(target, 90);
    ASSERT_GE(times.size(), 1u);
    EXPECT_LE(times[0], 2.0f + kFrame);
    EXPECT_NEAR(times[0], 2.0f, kFrame) << "the pulses keep the rhythm of the run";
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 2.0f, kFrame);
}

TEST_F(TrapsTest, ASawHitsTheStripAheadOfItOnly) {
    SawConfigRecord("Saw", 0.5f, 12);
    auto ahead = MakeTargetAt("Crate", glm::vec3(0, 0, 1), 100);
    auto behind = MakeTargetAt("Rock", glm::vec3(0, 0, -2), 100);
    // The saw is not rotated, so ahead of it is +z, where the first target stands.
    auto* saw = MakeSawLike<SawObjectFlow>("Saw", glm::vec3(0), 1.5f);
    saw->SetWidth(0.6f);
    Run(*saw);
    // 1.125 s holds the pulses at 0, 0.5 and 1 s but not the one at 1.5 s, so 3 times 12 is lost
    // and 64 is left.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Health(ahead), 100 - 12 * 3) << "at 0, 0.5 and 1 s";
    EXPECT_FLOAT_EQ(Health(behind), 100);
}

TEST_F(TrapsTest, StoppingTheTrapsEndsEveryLoopWithNoPulseAfter) {
    TimedConfig("Vent", 1, 4, 0.2f);
    SawConfigRecord("SpikeTrap", 0.5f);
    SawConfigRecord("Saw", 0.5f);
    auto target = MakeTargetAt("Crate", glm::vec3(0), 1000);
    auto* trap = MakeTimedTrap("Vent", {glm::vec3(0)});
    auto* spikes = MakeSawLike<SpikeTrapFlow>("SpikeTrap", glm::vec3(0), 1.2f);
    // Set back by 0.5, so that the target at the origin lies ahead of the saw and all three
    // hazards can reach it.
    auto* saw = MakeSawLike<SawObjectFlow>("Saw", glm::vec3(0, 0, -0.5f), 1.5f);
    for (auto* flow : std::vector<World::WorldObjectFlow*>{trap, spikes, saw})
        Run(*flow);
    StepSeconds(1.3f);
    // Unless the target was being hurt before the stop, unchanged health afterwards would prove
    // nothing.
    ASSERT_LT(Health(target), 1000);
    for (auto* flow : std::vector<World::WorldObjectFlow*>{trap, spikes, saw})
        flow->Stop();
    const float after = Health(target);
    // The vent's cycle is 1.2 s and the other two pulse every 0.5 s, so a loop still alive would
    // strike many times in 5 s.
    StepSeconds(5);
    EXPECT_FLOAT_EQ(Health(target), after);
}

// A hazard with one fault in its set-up. The kind is "timed" or "spike", and anything else builds
// a saw; points and animators are read for timed traps alone.
struct BadTrapCase {
    std::string name;
    std::string kind;
    nlohmann::json config;
    int points;
    // A negative number leaves the trap without a view, while 0 gives it a view without animators.
    int animators;
    // Text that must appear both in the hazard's idle reason and in an error of the log.
    std::string field;
};

class BadTrapData : public TrapsTest, public ::testing::WithParamInterface<BadTrapCase> {};

TEST_P(BadTrapData, LeavesTheHazardIdleWithAMessageNamingObjectConfigAndField) {
    const auto& c = GetParam();
    Tarnvale::Testing::LogCapture log;
    configs->records["Bad"] = c.config;
    // The crate stands where a working hazard would strike it, so full health after 2 s shows that
    // none ran.
    auto target = MakeTargetAt("Crate", glm::vec3(0), 100);
    std::string reason;
    if (c.kind == "timed") {
        auto* trap = MakeFlow<TrapObjectFlow>("Vents", "Bad");
        trap->SetConfigIdProvider(ConfigOf(*trap));
        for (int i = 0; i < c.points; ++i)
            trap->TrapTargets().push_back(trap->GetGameObject()->CreateChild("P" + std::to_string(i))->GetTransform());
        auto* animationView = c.animators < 0 ? nullptr
                                              : trap->GetGameObject()->CreateChild("View")->AddComponent<TrapObjectAnimationView>();
        // With a negative count the view is null, and this loop then has no turns, so the pointer
        // is not touched.
        for (int i = 0; i < c.animators; ++i)
            animationView->Animators().push_back(
                trap->GetGameObject()->CreateChild("A" + std::to_string(i))->AddComponent<Engine::Animator>());
        world->AddObject(*trap);
        Run(*trap);
        reason = trap->IdleReason();
    } else if (c.kind == "spike") {
        auto* spikes = MakeSawLike<SpikeTrapFlow>("Bad", glm::vec3(0), 1.2f);
        Run(*spikes);
        reason = spikes->IdleReason();
    } else {
        auto* saw = MakeSawLike<SawObjectFlow>("Bad", glm::vec3(0, 0, -0.5f), 1.5f);
        Run(*saw);
        reason = saw->IdleReason();
    }
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Health(target), 100) << "the hazard stays idle";
    EXPECT_NE(reason.find("'Bad'"), std::string::npos) << reason;
    EXPECT_NE(reason.find(c.field), std::string::npos) << reason;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.field));
}

// With three points and one animator, point 0 is served and point 1 is the first without, hence
// "point 1" in the message. The -1 in "NoView" builds no view at all.
INSTANTIATE_TEST_SUITE_P(
    Configs, BadTrapData,
    ::testing::Values(
        BadTrapCase{"AttackTimesZero", "timed", {{"AttackTime", 1}, {"AttackTimes", 0}, {"Damage", 1}}, 1, 1, "AttackTimes"},
        BadTrapCase{"AttackTimeZero", "timed", {{"AttackTime", 0}, {"AttackTimes", 4}, {"Damage", 1}}, 1, 1, "AttackTime"},
        BadTrapCase{"ThreePointsOneAnimator", "timed", {{"AttackTime", 1}, {"AttackTimes", 4}, {"Damage", 1}}, 3, 1,
                    "point 1"},
        BadTrapCase{"NoView", "timed", {{"AttackTime", 1}, {"AttackTimes", 4}, {"Damage", 1}}, 1, -1, "view"},
        BadTrapCase{"NoPoints", "timed", {{"AttackTime", 1}, {"AttackTimes", 4}, {"Damage", 1}}, 0, 0, "_trapTargets"},
        BadTrapCase{"SpikeDelayZero", "spike", {{"AttackDelay", 0}, {"Damage", 8}}, 0, 0, "AttackDelay"},
        BadTrapCase{"SawDelayNegative", "saw", {{"AttackDelay", -1}, {"Damage", 8}}, 0, 0, "AttackDelay"}),
    [](const auto& info) { return info.param.name; });

// A start index and the indexes the mover must then report, in order, as it reaches its points.
struct MoverCase {
    std::string name;
    int start;
    std::vector<int> next;
};

class PathMover : public TrapsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(PathMover, GoesBackAndForthFromItsStart) {
    const auto& c = GetParam();
    MoveObjectComponent::SetStartIndexForTesting([&](int) { return c.start; });
    auto* flow = MakeFlow("SawRail", "SawRail");
    auto* saw = flow->GetGameObject()->CreateChild("Saw")->GetTransform();
    std::vector<Engine::Transform*> points;
    for (int i = 0; i < 3; ++i) {
        points.push_back(flow->GetGameObject()->CreateChild("P" + std::to_string(i))->GetTransform());
        // Point i lies at x = i, so the index reached can be compared with the saw's position
        // directly.
        points.back()->SetPosition(glm::vec3(float(i), 0, 0));
    }
    saw->SetPosition(points[size_t(c.start)]->Position());
    auto* mover = flow->GetGameObject()->AddComponent<MoveObjectComponent>();
    // Points are 1 unit apart, so at a speed of 2 a segment takes 0.5 s, or 8 frames.
    mover->Set(saw, points, 2);
    world->AddObject(*flow);
    Run(*flow);
    std::vector<int> reached;
    int lastCurrent = c.start;
    // The cap of 200 frames, 12.5 s, ends the test if the mover stands still; the longest case
    // needs five segments, about 2.5 s.
    for (int i = 0; i < 200 && reached.size() < c.next.size(); ++i) {
        Frame();
        // The index is expected to change on arrival and not on departure, so the saw must already
        // be at the new point.
        if (mover->CurrentPointIndex() != lastCurrent) {
            lastCurrent = mover->CurrentPointIndex();
            reached.push_back(lastCurrent);
            EXPECT_NEAR(saw->Position().x, float(lastCurrent), 1e-3f) << "arrived at the point";
        }
    }
    EXPECT_EQ(reached, c.next);
    // A mover goes on after a mere stop, so the test ends it with a clear.
    flow->Clear();
}

// From the middle the mover first goes up. From the last point it steps down to 1 and returns to 2
// before it runs down to 0, so the expected order is 1, 2, 1, 0 and not 1, 0, 1, 2.
INSTANTIATE_TEST_SUITE_P(Starts, PathMover,
                         ::testing::Values(MoverCase{"FromTheMiddle", 1, {2, 1, 0, 1, 2}},
                                           MoverCase{"FromTheFirst", 0, {1, 2, 1, 0}},
                                           MoverCase{"FromTheLast", 2, {1, 2, 1, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TrapsTest, AMoverStoppedWithoutAClearGoesOnAndAClearStopsItAfterItsSegment) {
    MoveObjectComponent::SetStartIndexForTesting([](int) { return 0; });
    auto* flow = MakeFlow("SawRail", "SawRail");
    auto* saw = flow->GetGameObject()->CreateChild("Saw")->GetTransform();
    auto* a = flow->GetGameObject()->CreateChild("A")->GetTransform();
    auto* b = flow->GetGameObject()->CreateChild("B")->GetTransform();
    b->SetPosition(glm::vec3(4, 0, 0));
    auto* mover = flow->GetGameObject()->AddComponent<MoveObjectComponent>();
    // Four units at a speed of 2 take 2 s, so the stop, the clear and the checks can fall within
    // one segment.
    mover->Set(saw, {a, b}, 2);
    world->AddObject(*flow);
    Run(*flow);
    flow->Stop();
    StepSeconds(1);
    EXPECT_GT(saw->Position().x, 1.5f) << "a stop alone leaves it moving";
    flow->Clear();
    // That makes 2.5 s in all. The segment ends at 2 s, and a return begun then would already have
    // the saw back at x = 3.
    StepSeconds(1.5f);
    EXPECT_NEAR(saw->Position().x, 4, 1e-3f) << "the segment under way finishes";
    StepSeconds(1);
    EXPECT_NEAR(saw->Position().x, 4, 1e-3f) << "and no other starts";
}

struct BadPathCase {
    std::string name;
    int points;
    float speed;
    std::string field;
};

class BadPath : public TrapsTest, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(BadPath, LeavesTheMoverStillWithAMessage) {
    const auto& c = GetParam();
    Tarnvale::Testing::LogCapture log;
    auto* flow = MakeFlow("SawRail", "SawRail");
    auto* saw = flow->GetGameObject()->CreateChild("Saw")->GetTransform();
    std::vector<Engine::Transform*> points;
    for (int i = 0; i < c.points; ++i) {
        points.push_back(flow->GetGameObject()->CreateChild("P" + std::to_string(i))->GetTransform());
        // The points start at x = 1, so none lies where the saw stands, and a jump to any of them
        // would show in its position.
        points.back()->SetPosition(glm::vec3(float(i + 1), 0, 0));
    }
    auto* mover = flow->GetGameObject()->AddComponent<MoveObjectComponent>();
    mover->Set(saw, points, c.speed);
    world->AddObject(*flow);
    Run(*flow);
    StepSeconds(1);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(saw->Position(), glm::vec3(0));
    EXPECT_NE(mover->IdleReason().find("SawRail"), std::string::npos) << mover->IdleReason();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.field));
}

// One point gives no segment to travel, though two are enough, as the test before shows. A speed
// must be above zero, so both 0 and a negative one are refused.
INSTANTIATE_TEST_SUITE_P(Paths, BadPath,
                         ::testing::Values(BadPathCase{"OnePoint", 1, 2, "_points"},
                                           BadPathCase{"NoPoints", 0, 2, "_points"},
                                           BadPathCase{"SpeedZero", 3, 0, "_speed"},
                                           BadPathCase{"SpeedNegative", 3, -1, "_speed"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TrapsTest, TheEffectViewScalesItsEffectsAndLightsTheActivePoint) {
    TimedConfig("Vent", 1, 4, 1);
    auto* trap = MakeFlow<TrapObjectFlow>("Vents", "Vent");
    trap->SetConfigIdProvider(ConfigOf(*trap));
    trap->SetVisualRadius(0.8f);
    auto* vfxView = trap->GetGameObject()->CreateChild("View")->AddComponent<TrapObjectVfxView>();
    vfxView->SetScaleMultiplier(2);
    std::vector<Engine::GameObject*> effects;
    for (int i = 0; i < 2; ++i) {
        trap->TrapTargets().push_back(trap->GetGameObject()->CreateChild("P" + std::to_string(i))->GetTransform());
        effects.push_back(trap->GetGameObject()->CreateChild("Fx" + std::to_string(i)));
        vfxView->Effects().push_back(effects.back());
    }
    world->AddObject(*trap);
    // The scale is the visual radius times the multiplier, 0.8 by 2. It is in place once the trap
    // has joined the world, before it runs.
    EXPECT_EQ(effects[1]->GetTransform()->LocalScale(), glm::vec3(1.6f));
    Run(*trap);
    Frame();
    EXPECT_TRUE(effects[0]->ActiveSelf());
    EXPECT_FALSE(effects[1]->ActiveSelf());
    // About 1.56 s in: the first window closed near 1 s and the rest lasts until 2 s, so point 0's
    // effect is off.
    StepSeconds(1.5f);
    EXPECT_FALSE(effects[0]->ActiveSelf());
    // About 2.19 s in, just after point 1's window has opened.
    StepSeconds(0.6f);
    EXPECT_TRUE(effects[1]->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
