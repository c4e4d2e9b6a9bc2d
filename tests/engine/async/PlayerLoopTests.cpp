/*
 * Drives the frame loop by hand and checks when systems and waiting coroutines run, how the clocks
 * move and what may change in the middle of a frame. A step passes through the timings in a fixed
 * order; at a timing the registered systems run first, then the coroutines that yielded to it
 * resume. Most tests write both into one string trace and compare it whole. The last part uses
 * bare coroutines whose frames are destroyed while they wait, to show that the loop forgets a
 * waiter together with its frame.
 */
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;
using Tarnvale::Testing::LoopStepper;

namespace {

/// A system that writes its name and timing into a shared trace.
class TraceSystem : public IPlayerLoopSystem {
public:
    // Holds the trace by reference, so the vector must be declared before the system and outlive
    // it.
    TraceSystem(std::string name, std::vector<std::string>& trace) : _name(std::move(name)), _trace(trace) {}
    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override {
        // Written before the hook runs, so the entry is there even if the hook throws or destroys
        // this system. Name "fixed" at timing 0 gives "fixed:0".
        _trace.push_back(_name + ":" + std::to_string(static_cast<int>(timing)));
        // Nothing may follow this call: a hook is allowed to destroy the system it belongs to, and
        // any later use of a member would then read freed memory.
        if (onRun)
            onRun(loop, timing);
    }
    std::function<void(PlayerLoop&, PlayerLoopTiming)> onRun;

private:
    std::string _name;
    std::vector<std::string>& _trace;
};

} // namespace

struct ClockCase {
    std::string name;
    float timeScale;
    float frameTime;
    int frames;
    double time;
    // Scaled length of the last frame, not a sum: 0.1 at scale 0.5 gives 0.05.
    float deltaTime;
    // Ignores the scale: ten frames of 0.1 give 1.0 even when the game time is frozen.
    double unscaledTime;
    // Total of fixed steps over all frames, which is scaled time divided by the 0.02 step: 1.0 /
    // 0.02 = 50, at half scale 0.5 / 0.02 = 25. Ten frames of 0.01 give 5, so time left over from
    // a short frame must carry on to the next.
    int fixedSteps;
};

class PlayerLoopClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(PlayerLoopClockTest, ClocksAdvanceByTheFrameTimeAndScale) {
    const auto& row = GetParam();
    PlayerLoop loop;
    loop.SetTimeScale(row.timeScale);
    std::vector<std::string> trace;
    TraceSystem fixed("fixed", trace);
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, 0, &fixed);
    for (int i = 0; i < row.frames; ++i)
        loop.Step(row.frameTime);
    EXPECT_EQ(loop.FrameCount(), row.frames);
    // Float frame times added up are not exact, so the sums are compared with a tolerance.
    EXPECT_NEAR(loop.Time(), row.time, 1e-5);
    EXPECT_NEAR(loop.DeltaTime(), row.deltaTime, 1e-6);
    EXPECT_NEAR(loop.UnscaledTime(), row.unscaledTime, 1e-5);
    EXPECT_NEAR(loop.UnscaledDeltaTime(), row.frameTime, 1e-6);
    // The real-time clock is fed by the frame times passed to Step, not by the machine's clock,
    // which keeps runs repeatable.
    EXPECT_DOUBLE_EQ(loop.RealtimeSinceStartup(), loop.UnscaledTime());
    EXPECT_EQ(static_cast<int>(trace.size()), row.fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(PlayerLoop, PlayerLoopClockTest,
                         testing::Values(ClockCase{"scale_one", 1.0f, 0.1f, 10, 1.0, 0.1f, 1.0, 50},
                                         ClockCase{"scale_half", 0.5f, 0.1f, 10, 0.5, 0.05f, 1.0, 25},
                                         ClockCase{"scale_zero_freezes_game_time", 0.0f, 0.1f, 10, 0.0, 0.0f, 1.0, 0},
                                         ClockCase{"frames_shorter_than_a_fixed_step", 1.0f, 0.01f, 10, 0.1, 0.01f,
                                                   0.1, 5}),
                         [](const auto& info) { return info.param.name; });

TEST(PlayerLoop, FrameRunsTimingsInTheDocumentedOrder) {
    // As long as one fixed step, so the frame holds exactly one and "fixed:0" appears once.
    LoopStepper stepper(0.02f);
    std::vector<std::string> trace;
    TraceSystem fixed("fixed", trace), update("update", trace), late("late", trace), render("render", trace);
    auto& loop = stepper.Loop();
    // Added in the reverse of the expected order, so the trace can only come out right if the
    // timing decides and not the registration.
    loop.AddSystem(PlayerLoopTiming::PostLateUpdate, 0, &render);
    loop.AddSystem(PlayerLoopTiming::LastPreLateUpdate, 0, &late);
    loop.AddSystem(PlayerLoopTiming::Update, 0, &update);
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, 0, &fixed);
    CancellationTokenSource cts;
    // The closure stays alive in this variable for as long as the coroutine uses its captured
    // trace. The token is a parameter and so is copied into the frame.
    auto task = [&](CancellationToken ct) -> Task<> {
        while (true) {
            co_await Yield(PlayerLoopTiming::FixedUpdate, ct);
            trace.push_back("task:0");
            co_await Yield(PlayerLoopTiming::Update, ct);
            trace.push_back("task:1");
            co_await Yield(PlayerLoopTiming::LastPreLateUpdate, ct);
            trace.push_back("task:2");
            co_await Yield(PlayerLoopTiming::PostLateUpdate, ct);
            trace.push_back("task:3");
        }
    };
    // Runs to the first Yield, which puts the coroutine in line for FixedUpdate before the frame
    // starts.
    auto running = task(cts.Token());
    stepper.Step();
    // The digits are the numeric values of the timings. After "task:3" the coroutine asks for
    // FixedUpdate again, which is over for this frame, so it waits for the next one.
    EXPECT_EQ(trace, (std::vector<std::string>{"fixed:0", "task:0", "update:1", "task:1", "late:2", "task:2",
                                               "render:3", "task:3"}));
    // The body loops forever, so cancelling its wait is what ends it; the exception from Yield
    // leaves the loop and the task becomes Canceled.
    cts.Cancel();
    stepper.Step();
    EXPECT_EQ(running.Status(), TaskStatus::Canceled);
}

TEST(PlayerLoop, SystemsRunByOrderThenByRegistration) {
    PlayerLoop loop;
    std::vector<std::string> trace;
    TraceSystem physics("physics", trace), scriptsA("a", trace), scriptsB("b", trace), tweens("tweens", trace);
    // Registered as physics, tweens, a, b but expected as a, b, physics, tweens: the order value
    // sorts them, and a comes before b only because it was added first.
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, PlayerLoopOrder::Physics, &physics);
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, PlayerLoopOrder::Tweens, &tweens);
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, PlayerLoopOrder::Scripts, &scriptsA);
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, PlayerLoopOrder::Scripts, &scriptsB);
    loop.Step(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:0", "b:0", "physics:0", "tweens:0"}));
}

TEST(PlayerLoop, SystemAddedTwiceAtOneTimingIsRefused) {
    PlayerLoop loop, other;
    std::vector<std::string> trace;
    TraceSystem system("s", trace);
    loop.AddSystem(PlayerLoopTiming::Update, 0, &system);
    // A different order value does not make it a new registration; what counts is the system and
    // the timing.
    EXPECT_THROW(loop.AddSystem(PlayerLoopTiming::Update, 1, &system), InvalidOperationException);
    // The refusal holds across loops too: a system registered at Update in one loop cannot join
    // Update in another.
    EXPECT_THROW(other.AddSystem(PlayerLoopTiming::Update, 1, &system), InvalidOperationException);
    EXPECT_NO_THROW(loop.AddSystem(PlayerLoopTiming::FixedUpdate, 0, &system));
}

TEST(PlayerLoop, SystemsMayRemoveThemselvesAndOthersDuringAFrame) {
    PlayerLoop loop;
    std::vector<std::string> trace;
    auto first = std::make_unique<TraceSystem>("first", trace);
    auto second = std::make_unique<TraceSystem>("second", trace);
    auto third = std::make_unique<TraceSystem>("third", trace);
    // No removal call is made here, so destroying a system has to take it out of the loop. The
    // first frame gives "first:1" and "third:1", the second only "third:1".
    first->onRun = [&](PlayerLoop&, PlayerLoopTiming) {
        second.reset(); // the next one in line
        first.reset();  // destroyed while it runs (this lambda too: touch nothing after)
    };
    loop.AddSystem(PlayerLoopTiming::Update, 0, first.get());
    loop.AddSystem(PlayerLoopTiming::Update, 1, second.get());
    loop.AddSystem(PlayerLoopTiming::Update, 2, third.get());
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first:1", "third:1", "third:1"}));
}

TEST(PlayerLoop, SystemAddedDuringItsTimingFirstRunsNextFrame) {
    PlayerLoop loop;
    std::vector<std::string> trace;
    TraceSystem adder("adder", trace), added("added", trace);
    adder.onRun = [&](PlayerLoop& l, PlayerLoopTiming timing) {
        // The count is already 1 while the first frame runs. Without this test the second frame
        // would add the same system again, which is refused with an exception.
        if (l.FrameCount() == 1)
            l.AddSystem(timing, 10, &added);
    };
    loop.AddSystem(PlayerLoopTiming::Update, 0, &adder);
    loop.Step(0.1f);
    // Order 10 would still lie ahead of the running system at 0, yet the newcomer waits for the
    // next frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"adder:1"}));
    loop.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"adder:1", "adder:1", "added:1"}));
}

TEST(PlayerLoop, FailingSystemDoesNotStopTheFrame) {
    PlayerLoop loop;
    std::vector<std::string> trace;
    TraceSystem failing("failing", trace), next("next", trace);
    failing.onRun = [](PlayerLoop&, PlayerLoopTiming) { throw std::runtime_error("boom"); };
    loop.AddSystem(PlayerLoopTiming::Update, 0, &failing);
    loop.AddSystem(PlayerLoopTiming::Update, 1, &next);
    // Must exist before the step, because the error is logged while the frame runs.
    Tarnvale::Testing::LogCapture log;
    EXPECT_NO_THROW(loop.Step(0.1f));
    EXPECT_EQ(trace, (std::vector<std::string>{"failing:1", "next:1"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom")) << "the failure is reported, not swallowed";
}

TEST(PlayerLoop, StepInsideAFrameIsRefused) {
    PlayerLoop loop;
    std::vector<std::string> trace;
    TraceSystem nested("nested", trace);
    // A flag is needed because the loop catches what a system throws: an exception let out of the
    // hook would be logged and never reach the test.
    bool refused = false;
    nested.onRun = [&](PlayerLoop& l, PlayerLoopTiming) {
        try {
            l.Step(0.1f);
        } catch (const InvalidOperationException&) {
            refused = true;
        }
    };
    loop.AddSystem(PlayerLoopTiming::Update, 0, &nested);
    loop.Step(0.1f);
    EXPECT_TRUE(refused);
    // Still 1, so the refused inner step was not counted as a frame.
    EXPECT_EQ(loop.FrameCount(), 1);
}

TEST(PlayerLoop, RejectsInvalidClockSettings) {
    PlayerLoop loop;
    EXPECT_THROW(loop.Step(-0.1f), ArgumentOutOfRangeException);
    // Only negative scales are refused; zero is a valid setting that freezes game time.
    EXPECT_THROW(loop.SetTimeScale(-1.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(loop.SetFixedDeltaTime(0.0f), ArgumentOutOfRangeException);
    // The refused value must leave the old step length in place, here the default of 0.02.
    EXPECT_FLOAT_EQ(loop.FixedDeltaTime(), 0.02f);
    EXPECT_THROW(PlayerLoopDriver(loop, 0.0f), ArgumentOutOfRangeException);
}

TEST(PlayerLoop, IsInFixedStepOnlyDuringFixedSteps) {
    PlayerLoop loop;
    std::vector<std::string> trace;
    TraceSystem probe("probe", trace);
    std::vector<bool> seen;
    probe.onRun = [&](PlayerLoop& l, PlayerLoopTiming) { seen.push_back(l.IsInFixedStep()); };
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, 0, &probe);
    // One system may sit at several timings. The single fixed step of this frame reports true, the
    // Update after it false.
    loop.AddSystem(PlayerLoopTiming::Update, 0, &probe);
    loop.Step(0.02f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(PlayerLoop, DriverMakesItsLoopCurrentWhileItLives) {
    // Remembered because the driver must put back whatever was current before it, not simply clear
    // it.
    PlayerLoop* before = PlayerLoop::Current();
    {
        PlayerLoop loop;
        // Declared after the loop and so destroyed first, which restores the current loop while
        // this one still exists.
        PlayerLoopDriver driver(loop, 0.1f);
        EXPECT_EQ(PlayerLoop::Current(), &loop);
        int frames = 0;
        EXPECT_TRUE(driver.StepUntil([&] { return loop.FrameCount() == 3; }, 10));
        EXPECT_EQ(loop.FrameCount(), 3);
        // The condition would need more than 100 calls, so the limit of 5 frames ends the run and
        // the result is false. The count goes from 3 to 3 + 5 = 8.
        EXPECT_FALSE(driver.StepUntil([&] { return ++frames > 100; }, 5));
        EXPECT_EQ(loop.FrameCount(), 8);
    }
    EXPECT_EQ(PlayerLoop::Current(), before);
}

namespace {

/// A bare coroutine whose frame the test destroys by hand, as an owner may do with a suspended frame.
struct ManualCoroutine {
    struct promise_type {
        ManualCoroutine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The body starts inside the call and runs to its first Yield, so a new coroutine is
        // already waiting when its handle comes back.
        std::suspend_never initial_suspend() noexcept { return {}; }
        // Keeps a finished frame allocated until somebody calls destroy, so the handle stays valid
        // after the body has ended.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    // A plain handle without an owner: copies share one frame, and exactly one destroy must be
    // made for it.
    std::coroutine_handle<promise_type> handle;
};

ManualCoroutine YieldThenCount(int& resumed) {
    co_await Yield();
    ++resumed;
}

/// Yields `yields` times, counting each resume, then destroys `victim` (if set) before ending.
ManualCoroutine YieldThenDestroy(int yields, int& resumed, std::coroutine_handle<>& victim) {
    for (int i = 0; i < yields; ++i) {
        co_await Yield();
        ++resumed;
    }
    // Read only after the last yield, so the test can fill in the handle once this coroutine is
    // already waiting. The exchange clears the shared handle before destroying, which rules out a
    // second destroy and lets the test see that it happened.
    if (victim)
        std::exchange(victim, nullptr).destroy();
}

/// Yields every frame until destroyed, counting its resumes.
ManualCoroutine YieldForever(int& resumed) {
    while (true) {
        co_await Yield();
        ++resumed;
    }
}

} // namespace

// Who destroys the middle waiter. The moment differs: before the frame, before any waiter resumes,
// or while the waiters are being resumed, ahead of or behind the victim.
enum class Destroyer { BetweenFrames, ASystem, ATaskResumedBefore, ATaskResumedAfter };

struct DestroyCase {
    std::string name;
    Destroyer by;
};

class DestroyedWaiterTest : public testing::TestWithParam<DestroyCase> {};

// Three waiters, the middle one destroyed while it waits. Whoever destroys it, the others resume once
// and the loop's lists stay sound: a later yield links and resumes normally (under ASan a stale link
// to the freed frame shows here).
TEST_P(DestroyedWaiterTest, FrameDestroyedWhileWaitingLeavesTheLoop) {
    const auto& param = GetParam();
    LoopStepper stepper;
    int resumed = 0;
    int middleResumes = 0;
    std::coroutine_handle<> victim;
    // Stays null, so a waiter that is given this one skips the destroying and just ends.
    std::coroutine_handle<> noVictim;
    // Before: the first waiter destroys the middle one that has not run yet. After: the last waiter
    // destroys the middle one that already ran and yielded again (it is the new list's only node).
    auto first = YieldThenDestroy(1, resumed, param.by == Destroyer::ATaskResumedBefore ? victim : noVictim);
    // Creation order is waiting order, so this one stands between the two others in the list.
    auto middle = YieldForever(middleResumes);
    auto last = YieldThenDestroy(1, resumed, param.by == Destroyer::ATaskResumedAfter ? victim : noVictim);
    // Known only now that the middle coroutine exists. The others hold a reference to this
    // variable and are still suspended, so they will see the value.
    victim = middle.handle;
    struct DestroyingSystem : IPlayerLoopSystem {
        std::coroutine_handle<>* victim = nullptr;
        void OnPlayerLoop(PlayerLoop&, PlayerLoopTiming) override {
            if (victim && *victim)
                std::exchange(*victim, nullptr).destroy();
        }
    } system;
    if (param.by == Destroyer::ASystem) {
        system.victim = &victim;
        // Systems run before the waiters of their timing, so the victim goes while all three are
        // still in line.
        stepper->AddSystem(PlayerLoopTiming::Update, 0, &system);
    } else if (param.by == Destroyer::BetweenFrames) {
        std::exchange(victim, nullptr).destroy();
    }

    stepper.Step();
    // One resume for the first waiter and one for the last; the middle one has its own counter.
    EXPECT_EQ(resumed, 2);
    // Only in the last case does the middle one get its turn, yielding again before it is
    // destroyed. In the others it is gone before it could resume.
    EXPECT_EQ(middleResumes, param.by == Destroyer::ATaskResumedAfter ? 1 : 0);
    EXPECT_FALSE(victim) << "the victim was never destroyed";
    EXPECT_EQ(stepper->WaiterCount(), 0u);

    int later = 0;
    auto next = YieldThenCount(later);
    stepper.Step();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(stepper->WaiterCount(), 0u);
    // These three have finished but are parked at their final suspend, so the test frees them. The
    // middle frame is left out because it was already destroyed.
    for (auto* done : {&first, &last, &next})
        done->handle.destroy();
}

INSTANTIATE_TEST_SUITE_P(PlayerLoop, DestroyedWaiterTest,
                         testing::Values(DestroyCase{"between_frames", Destroyer::BetweenFrames},
                                         DestroyCase{"by_a_system_during_the_frame", Destroyer::ASystem},
                                         DestroyCase{"by_a_task_resumed_before_it", Destroyer::ATaskResumedBefore},
                                         DestroyCase{"by_a_task_resumed_after_it", Destroyer::ATaskResumedAfter}),
                         [](const auto& info) { return info.param.name; });
