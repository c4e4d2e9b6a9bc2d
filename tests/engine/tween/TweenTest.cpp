/*
 * Drives tweens by hand and checks the value after each step, so results depend on the summed step
 * times and not on a real clock. The fixture makes its own manager the current one, Tweens::To
 * registers with that manager, and Step feeds it Normal updates. Each tween reads and writes a
 * plain float through a getter and a setter lambda, which lets a test look at or change the value
 * between steps. The last test builds its manager by hand because it has to destroy it midway.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace {

class TweenCoreTest : public Tarnvale::Testing::TweenFixture {
protected:
    // Getter and setter reach the fixture's `value` through `this`, so a test can assign that
    // field while the tween waits and have it picked up as the start.
    Tween FloatTween(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0.0f;
};

TEST_F(TweenCoreTest, DefaultEaseIsOutQuadAndTheTweenEndsExactlyOnTheEndValue) {
    bool completed = false;
    int kills = 0;
    Tween t = FloatTween(10.0f, 1.0f).OnComplete([&] { completed = true; }).OnKill([&] { ++kills; });
    Step(0.5f);
    // Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, hence 7.5 of 10.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    // The steps now add up to 1.2 s of a 1 s tween. The overshoot is cut off, so the exact
    // comparison below holds, and completion also kills the tween: one OnKill call and a dead
    // handle.
    Step(0.7f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenCoreTest, StartValueIsTakenWhenTheDelayEnds) {
    FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    value = 4.0f; // changed during the delay: the tween starts from here
    // The delay is used up at 0.25 + 0.25 = 0.5 s with no time left over, so the value is still
    // the 4 just captured. Half a second later it is halfway from 4 to 10, which is 7.
    Step(0.25f);
    EXPECT_EQ(value, 4.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST_F(TweenCoreTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    FloatTween(2.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    Step(1.0f);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenCoreTest, CustomCurveShapesTheTime) {
    // The curve rises from 0 to 0.5 over its length, so at full time the tween stands at 0.5 * 10
    // = 5. The curve's last key decides where the value stops.
    FloatTween(10.0f, 1.0f).SetEase(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f));
    Step(1.0f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

struct LoopCase {
    std::string name;
    int loops;
    LoopType type;
    // One entry per 0.5 s step. The finite rows go one step past the end to show that a finished
    // tween holds its value.
    std::vector<float> expectedEachHalfSecond;
    int stepCompletes;
};

class TweenLoops : public Tarnvale::Testing::TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayEachLoopAsItsKindSays) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    int steps = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 2.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; });
    for (size_t i = 0; i < c.expectedEachHalfSecond.size(); ++i) {
        Step(0.5f);
        EXPECT_NEAR(value, c.expectedEachHalfSecond[i], 1e-4f) << "after " << (i + 1) * 0.5f << " s";
    }
    EXPECT_EQ(steps, c.stepCompletes);
}

// A step that lands on a loop boundary already shows the next loop: "restart" reads 0 at 1 s, and
// reads 2 at 2 s because no loop follows. Yoyo turns round at the boundary, so an even count ends
// back on 0. Incremental starts each loop where the last one ended, at 2 and then 4. The infinite
// row covers 8 half seconds, hence four loop ends.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    ::testing::Values(LoopCase{"restart", 2, LoopType::Restart, {1, 0, 1, 2, 2}, 2},
                      LoopCase{"yoyo", 3, LoopType::Yoyo, {1, 2, 1, 0, 1, 2, 2}, 3},
                      LoopCase{"yoyo_even_ends_at_start", 2, LoopType::Yoyo, {1, 2, 1, 0, 0}, 2},
                      LoopCase{"incremental", 3, LoopType::Incremental, {1, 2, 3, 4, 5, 6, 6}, 3},
                      LoopCase{"infinite_restart", -1, LoopType::Restart, {1, 0, 1, 0, 1, 0, 1, 0}, 4}),
    [](const auto& info) { return info.param.name; });

TEST_F(TweenCoreTest, KillWithoutCompletingLeavesTheValueAndSkipsCompletion) {
    bool completed = false;
    bool killed = false;
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    Step(0.5f);
    t.Kill();
    Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
    t.Kill(); // stale handle: nothing happens
}

TEST_F(TweenCoreTest, KillWithCompleteJumpsToTheEnd) {
    bool completed = false;
    Tween t = FloatTween(10.0f, 1.0f).OnComplete([&] { completed = true; });
    // No step has run yet, so the jump to 10 and the completion call both come from Kill(true)
    // itself.
    t.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenCoreTest, KillByIdOrTargetTouchesOnlyThoseTweens) {
    int idTag = 0;
    int targetTag = 0;
    float other = 0.0f;
    Tween byId = FloatTween(1.0f, 1.0f).SetId(&idTag);
    Tween byTarget = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(&targetTag);
    Tween untouched = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&idTag));
    // Kill returns how many tweens it hit. Tags are matched by address, against the id in one
    // tween and the target in the other; the third tween has neither and stays active.
    EXPECT_EQ(Tweens::Kill(&idTag), 1);
    EXPECT_EQ(Tweens::Kill(&targetTag), 1);
    EXPECT_FALSE(byId.IsActive());
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_TRUE(untouched.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&idTag));
}

TEST_F(TweenCoreTest, PauseStopsTimeAndPlayResumesWithCallbacks) {
    int pauses = 0;
    int plays = 0;
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).OnPause([&] { ++pauses; }).OnPlay([&] { ++plays; });
    Step(0.25f);
    t.Pause();
    // Pausing a paused tween must not call OnPause again, so the count ends at 1.
    t.Pause();
    Step(0.5f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    // The 0.5 s spent paused is not made up: 0.25 s before and 0.25 s after give 5.
    t.Play();
    Step(0.25f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(plays, 1);
}

TEST_F(TweenCoreTest, RestartReplaysFromTheStartValue) {
    // With auto-kill off the tween outlives its completion, which is what lets the handle be
    // restarted.
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(1.0f);
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenCoreTest, TweensMadeInACallbackFirstMoveAtTheNextUpdate) {
    float second = 0.0f;
    FloatTween(1.0f, 0.5f).OnComplete([&] {
        Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    // This step finishes the first tween, whose callback creates the second. The new tween takes
    // no share of the running update, so it still reads 0 here and 0.5 after the next half second.
    Step(0.5f);
    EXPECT_EQ(second, 0.0f);
    Step(0.5f);
    EXPECT_NEAR(second, 0.5f, 1e-4f);
}

TEST_F(TweenCoreTest, ZeroDurationCompletesOnTheFirstUpdate) {
    bool completed = false;
    FloatTween(3.0f, 0.0f).OnComplete([&] { completed = true; });
    Step(0.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenCoreTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    float other = 0.0f;
    FloatTween(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f);
    // Both tweens finish within this step. The exception must neither leave Step nor keep the
    // other tween from its end value.
    Step(0.2f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenCoreTest, UpdateTypesRunOnlyInTheirOwnUpdate) {
    float fixed = 0.0f;
    float late = 0.0f;
    Tweens::To([&] { return fixed; }, [&](float v) { fixed = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Tweens::To([&] { return late; }, [&](float v) { late = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    // Step sends Normal updates, so neither tween may move until its own type is updated below.
    Step(0.5f);
    EXPECT_EQ(fixed, 0.0f);
    EXPECT_EQ(late, 0.0f);
    manager.Update(UpdateType::Fixed, 0.25f, 0.25f);
    manager.Update(UpdateType::Late, 0.5f, 0.5f);
    EXPECT_NEAR(fixed, 0.25f, 1e-4f);
    EXPECT_NEAR(late, 0.5f, 1e-4f);
}

TEST_F(TweenCoreTest, CapacityGrowsWhenThePoolRunsDry) {
    manager.SetCapacity(4, 1);
    EXPECT_EQ(manager.TweenersCapacity(), TweenManager::DefaultTweenersCapacity); // never shrinks
    for (int i = 0; i < TweenManager::DefaultTweenersCapacity + 5; ++i)
        FloatTween(1.0f, 1.0f);
    EXPECT_GE(manager.TweenersCapacity(), TweenManager::DefaultTweenersCapacity + 5);
    EXPECT_EQ(manager.ActiveCount(), TweenManager::DefaultTweenersCapacity + 5);
    Tweens::KillAll();
    EXPECT_EQ(manager.TweenersInUse(), 0);
}

} // namespace

namespace {

TEST(TweenManagerLifetime, ATokenCancelledAfterTheManagerIsGoneTouchesNothing) {
    Engine::CancellationTokenSource cts;
    float value = 0.0f;
    {
        Engine::TweenManager manager;
        Engine::TweenManager* previous = Engine::TweenManager::SetCurrent(&manager);
        Engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).WithCancellation(cts.Token());
        // Put the previous manager back before this one is destroyed, or the current pointer would
        // dangle.
        Engine::TweenManager::SetCurrent(previous);
    }
    cts.Cancel(); // the registration went with the manager
    EXPECT_EQ(value, 0.0f);
}

} // namespace
