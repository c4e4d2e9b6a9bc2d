/*
 * Checks in which frame, on which thread and with which status awaited operations end. Tasks run
 * at once up to their first real wait, then go on when the test steps the loop, so frame numbers
 * are exact. Tables cover the timing of waits and their cancellation; single tests cover failing
 * waits, explicit loops, WhenAny, WhenAll and hops between the thread pool and the main thread.
 * Tests must step until their tasks have ended, because the teardown looks for leaked coroutine
 * frames and leftover waiters.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "tests/support/Counted.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;
using Tarnvale::Testing::Counted;
using Tarnvale::Testing::LoopStepper;

namespace {

// Lies below every frame count, so it can stand for a wait that did not end.
constexpr std::int64_t kNever = -1;

/// Runs `wait` and notes the frame in which it ended.
Task<> RecordFrameAsync(std::function<Task<>()> wait, std::int64_t& doneFrame) {
    // The function is a by-value parameter and so lives in the coroutine frame, although the
    // caller passes a temporary. If the wait throws on cancellation, the next line is skipped and
    // doneFrame keeps its old value.
    co_await wait();
    doneFrame = PlayerLoop::Current()->FrameCount();
}

class AwaiterTest : public testing::Test {
protected:
    void SetUp() override { Counted::Reset(); }
    // Runs after the test's locals are gone but while the loop still exists, so tasks have had
    // their chance to unwind.
    void TearDown() override {
        EXPECT_EQ(Counted::alive, 0) << "a coroutine frame leaked";
        EXPECT_EQ(loop->WaiterCount(), 0u) << "a task still waits on the loop";
    }
    LoopStepper loop; // 0.1 s per frame
};

} // namespace

struct WaitCase {
    std::string name;
    float timeScale;
    // A function and not a ready task: a task starts as soon as it is created, and it needs the
    // token and the current loop of its own test.
    std::function<Task<>(CancellationToken)> wait;
    std::int64_t doneFrame; ///< frame count when the wait ended; 0: before the first frame
};

class WaitTimingTest : public AwaiterTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTimingTest, WaitEndsInTheExpectedFrame) {
    const auto& row = GetParam();
    loop->SetTimeScale(row.timeScale);
    CancellationTokenSource cts;
    std::int64_t doneFrame = kNever;
    auto task = RecordFrameAsync([&] { return row.wait(cts.Token()); }, doneFrame);
    // The slowest wait that ends takes 20 frames, so 30 are enough to tell slow from never.
    loop.Step(30);
    EXPECT_EQ(doneFrame, row.doneFrame);
    // A wait that never ends still unwinds when cancelled, at any time scale.
    cts.Cancel();
    // Cancel only marks the token; the waiter unwinds when the loop runs.
    loop.Step();
    EXPECT_TRUE(task.IsCompleted());
    // Cancelling after the wait has ended changes nothing, so finished rows stay Succeeded.
    EXPECT_EQ(task.Status(), row.doneFrame == kNever ? TaskStatus::Canceled : TaskStatus::Succeeded);
}

namespace {
Task<> YieldAsync(PlayerLoopTiming timing, CancellationToken ct) {
    // Lives in the coroutine frame, so the count of live objects drops only when the frame
    // finishes or unwinds. The helpers below use it in the same way.
    Counted alive;
    co_await Yield(timing, ct);
}
Task<> DelayAsync(double seconds, DelayType type, CancellationToken ct) {
    Counted alive;
    co_await Delay(seconds, type, ct);
}
Task<> DelayFrameAsync(int frames, CancellationToken ct) {
    Counted alive;
    co_await DelayFrame(frames, ct);
}
Task<> WaitUntilFrameAsync(std::int64_t frame, CancellationToken ct) {
    Counted alive;
    // The predicate is tried once at the await itself. For frame 0 it holds before the first step,
    // so the task completes without suspending.
    co_await WaitUntil([frame] { return PlayerLoop::Current()->FrameCount() >= frame; }, ct);
}
Task<> WaitWhileBeforeFrameAsync(std::int64_t frame, CancellationToken ct) {
    Counted alive;
    co_await WaitWhile([frame] { return PlayerLoop::Current()->FrameCount() < frame; }, ct);
}
} // namespace

// Frames last 0.1 s, so a delay of 1.0 s takes 10 of them. At time scale 0.5 each adds only 0.05 s
// of game time and the same delay takes 20. At scale 0 game time and fixed steps stand still,
// while Update, unscaled and real time go on.
INSTANTIATE_TEST_SUITE_P(
    Awaiters, WaitTimingTest,
    testing::Values(
        WaitCase{"yield_resumes_next_frame", 1, [](auto ct) { return YieldAsync(PlayerLoopTiming::Update, ct); }, 1},
        WaitCase{"yield_late_update_resumes_next_frame", 1,
                 [](auto ct) { return YieldAsync(PlayerLoopTiming::LastPreLateUpdate, ct); }, 1},
        WaitCase{"yield_fixed_update_resumes_at_the_next_fixed_step", 1,
                 [](auto ct) { return YieldAsync(PlayerLoopTiming::FixedUpdate, ct); }, 1},
        WaitCase{"yield_fixed_update_never_resumes_at_time_scale_0", 0,
                 [](auto ct) { return YieldAsync(PlayerLoopTiming::FixedUpdate, ct); }, kNever},
        WaitCase{"yield_update_still_runs_at_time_scale_0", 0,
                 [](auto ct) { return YieldAsync(PlayerLoopTiming::Update, ct); }, 1},
        WaitCase{"delay_frame_3_waits_three_updates", 1, [](auto ct) { return DelayFrameAsync(3, ct); }, 3},
        WaitCase{"delay_frame_0_completes_at_once", 1, [](auto ct) { return DelayFrameAsync(0, ct); }, 0},
        WaitCase{"delay_of_game_time_at_scale_1", 1,
                 [](auto ct) { return DelayAsync(1.0, DelayType::DeltaTime, ct); }, 10},
        WaitCase{"delay_of_game_time_at_scale_half_takes_twice_as_long", 0.5f,
                 [](auto ct) { return DelayAsync(1.0, DelayType::DeltaTime, ct); }, 20},
        WaitCase{"delay_of_game_time_never_ends_at_scale_0", 0,
                 [](auto ct) { return DelayAsync(1.0, DelayType::DeltaTime, ct); }, kNever},
        WaitCase{"delay_of_unscaled_time_ends_at_scale_0", 0,
                 [](auto ct) { return DelayAsync(1.0, DelayType::UnscaledDeltaTime, ct); }, 10},
        WaitCase{"delay_of_realtime_ends_at_scale_0", 0,
                 [](auto ct) { return DelayAsync(1.0, DelayType::Realtime, ct); }, 10},
        WaitCase{"delay_of_zero_still_waits_one_frame", 1,
                 [](auto ct) { return DelayAsync(0.0, DelayType::DeltaTime, ct); }, 1},
        WaitCase{"wait_until_resumes_on_the_first_frame_the_condition_holds", 1,
                 [](auto ct) { return WaitUntilFrameAsync(4, ct); }, 4},
        WaitCase{"wait_until_already_true_completes_synchronously", 1,
                 [](auto ct) { return WaitUntilFrameAsync(0, ct); }, 0},
        WaitCase{"wait_while_resumes_when_the_condition_stops_holding", 1,
                 [](auto ct) { return WaitWhileBeforeFrameAsync(3, ct); }, 3}),
    [](const auto& info) { return info.param.name; });

struct CancelCase {
    std::string name;
    // Must still be waiting after one frame, hence the endless loops and the large frame counts
    // and delays in the table.
    std::function<Task<>(CancellationToken)> wait;
};

class CancelWaitTest : public AwaiterTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWaitTest, CancelledWhileWaitingUnwindsAtTheNextFrame) {
    CancellationTokenSource cts;
    auto task = GetParam().wait(cts.Token());
    loop.Step();
    ASSERT_FALSE(task.IsCompleted());
    cts.Cancel();
    EXPECT_FALSE(task.IsCompleted()) << "waiters resume on the loop, not inside Cancel";
    loop.Step();
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

// No step is needed here: the task starts at once, meets the cancelled token at its await and ends
// before the call returns.
TEST_P(CancelWaitTest, CancelledBeforeTheAwaitThrowsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    auto task = GetParam().wait(cts.Token());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

INSTANTIATE_TEST_SUITE_P(
    Awaiters, CancelWaitTest,
    testing::Values(
        CancelCase{"yield_loop",
                   [](CancellationToken ct) -> Task<> {
                       // The token is a parameter and is copied into the coroutine frame. A
                       // capture would stay in the lambda object, which need not live as long as
                       // the coroutine.
                       Counted alive;
                       while (true)
                           co_await Yield(ct);
                   }},
        CancelCase{"fixed_update_loop",
                   [](CancellationToken ct) -> Task<> {
                       Counted alive;
                       while (true)
                           co_await Yield(PlayerLoopTiming::FixedUpdate, ct);
                   }},
        CancelCase{"delay", [](auto ct) { return DelayAsync(100, DelayType::DeltaTime, ct); }},
        CancelCase{"delay_frame", [](auto ct) { return DelayFrameAsync(100, ct); }},
        CancelCase{"wait_until", [](auto ct) { return WaitUntilFrameAsync(1000, ct); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(AwaiterTest, YieldFromAnUpdateSystemResumesNextFrame) {
    struct Starter : IPlayerLoopSystem {
        std::int64_t resumedAt = kNever;
        Task<> task;
        void OnPlayerLoop(PlayerLoop& l, PlayerLoopTiming) override {
            // Starts the task once only; the system runs again in frame 2 and would otherwise
            // replace it.
            if (l.FrameCount() == 1)
                task = [](Starter* self) -> Task<> {
                    // Registered while the Update of frame 1 is running, this yield must wait for
                    // frame 2 and not resume later in the same pass. The starter comes in as a
                    // parameter because the temporary lambda is gone by then.
                    co_await Yield();
                    self->resumedAt = PlayerLoop::Current()->FrameCount();
                }(this);
        }
    } starter;
    loop->AddSystem(PlayerLoopTiming::Update, 0, &starter);
    loop.Step(2);
    EXPECT_EQ(starter.resumedAt, 2);
}

TEST_F(AwaiterTest, FailingPredicateFailsTheWaitingTask) {
    int calls = 0;
    // Kept in a named variable because the coroutine reaches its captures through the lambda
    // object, which must outlive each resume.
    auto taskBody = [&]() -> Task<> {
        co_await WaitUntil([&]() -> bool {
            // Call 1 happens at the await and returns false; call 2 comes in the first frame and
            // throws, so one step is enough to fail the task.
            if (++calls == 2)
                throw std::runtime_error("predicate");
            return false;
        });
    };
    auto task = taskBody();
    loop.Step();
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_THROW(task.GetResult(), std::runtime_error);
}

TEST_F(AwaiterTest, AwaitWithoutALoopFailsTheTask) {
    PlayerLoop* previous = PlayerLoop::SetCurrent(nullptr);
    auto task = YieldAsync(PlayerLoopTiming::Update, {});
    // Put back before the checks, so that a failing one can't leave the thread without its loop.
    PlayerLoop::SetCurrent(previous);
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    // The missing loop is reported through the task and not thrown by the call that started it.
    EXPECT_THROW(task.GetResult(), InvalidOperationException);
}

TEST_F(AwaiterTest, AwaiterWithAnExplicitLoopIgnoresTheCurrentOne) {
    PlayerLoop other;
    bool resumed = false;
    auto taskBody = [&]() -> Task<> {
        co_await Yield(CancellationToken::None(), &other);
        resumed = true;
    };
    auto task = taskBody();
    loop.Step();
    EXPECT_FALSE(resumed);
    other.Step(0.1f);
    EXPECT_TRUE(resumed);
}

TEST_F(AwaiterTest, WhenAnyCompletesWithTheFirstAndLeavesTheOthersRunning) {
    std::vector<std::int64_t> ended;
    auto waitFrames = [&](int frames) -> Task<> {
        Counted alive;
        co_await DelayFrame(frames);
        ended.push_back(frames);
    };
    std::vector<Task<>> tasks;
    tasks.push_back(waitFrames(5));
    tasks.push_back(waitFrames(2));
    tasks.push_back(waitFrames(3));
    auto any = WhenAny(std::move(tasks));
    loop.Step(2);
    ASSERT_TRUE(any.IsCompleted());
    // The result is the index in the list, not the value: the two-frame wait stands at index 1.
    EXPECT_EQ(any.GetResult(), 1);
    // Brings the loop to frame 5, so the longest wait finishes too and nothing is left for the
    // teardown to find.
    loop.Step(3);
    EXPECT_EQ(ended, (std::vector<std::int64_t>{2, 3, 5}));
}

TEST_F(AwaiterTest, WhenAnyWithAFinishedTaskPicksTheLowestFinishedIndex) {
    // Index 0 is still waiting while 1 and 2 are already done, so 1 wins without a step.
    auto any = WhenAny(YieldAsync(PlayerLoopTiming::Update, {}), CompletedTask(), CompletedTask());
    EXPECT_EQ(any.GetResult(), 1);
    loop.Step();
}

TEST_F(AwaiterTest, WhenAnyOfNothingFails) {
    // The call itself doesn't throw for an empty list; the exception waits in the returned task.
    auto any = WhenAny(std::vector<Task<>>{});
    EXPECT_THROW(any.GetResult(), ArgumentException);
}

TEST_F(AwaiterTest, WhenAnyTakesTheWinnersFailure) {
    auto any = WhenAny(
        []() -> Task<> {
            co_await Yield();
            throw std::runtime_error("winner failed");
        }(),
        DelayFrameAsync(3, {}));
    loop.Step();
    EXPECT_THROW(any.GetResult(), std::runtime_error);
    // The loser is not cancelled by the failure and needs its remaining frames to end.
    loop.Step(3);
}

TEST_F(AwaiterTest, WhenAllWaitsForEveryTaskThenRaisesTheFirstFault) {
    // The message is taken by value so that it survives in the coroutine frame across the wait.
    auto failAt = [](int frame, std::string message) -> Task<> {
        co_await DelayFrame(frame);
        throw std::runtime_error(message);
    };
    auto all = WhenAll(DelayFrameAsync(4, {}), failAt(3, "second"), failAt(1, "first_in_time"),
                       failAt(2, "third"));
    // All three failures have happened by frame 3, yet the result must wait for the task that
    // succeeds in frame 4.
    loop.Step(3);
    EXPECT_FALSE(all.IsCompleted()) << "one task is still running";
    loop.Step();
    ASSERT_EQ(all.Status(), TaskStatus::Faulted);
    try {
        all.GetResult();
    } catch (const std::runtime_error& error) {
        // List position decides, not time: "first_in_time" failed in frame 1 but stands after
        // "second", which failed in frame 3.
        EXPECT_STREQ(error.what(), "second") << "the first fault in list order wins";
    }
}

TEST_F(AwaiterTest, WhenAllOfCancelledAndSucceededTasksIsCancelled) {
    CancellationTokenSource cts;
    auto all = WhenAll(DelayFrameAsync(2, {}), DelayFrameAsync(10, cts.Token()));
    loop.Step();
    cts.Cancel();
    // In this frame the first task succeeds and the second unwinds. One cancelled task among
    // successes is enough to make the whole Canceled.
    loop.Step();
    EXPECT_EQ(all.Status(), TaskStatus::Canceled);
}

TEST_F(AwaiterTest, WhenAllOfValuesKeepsListOrder) {
    auto valueAfter = [](int frames, int value) -> Task<int> {
        co_await DelayFrame(frames);
        co_return value;
    };
    std::vector<Task<int>> tasks;
    tasks.push_back(valueAfter(3, 10));
    tasks.push_back(valueAfter(1, 20));
    tasks.push_back(FromResult(30));
    auto all = WhenAll(std::move(tasks));
    loop.Step(3);
    // The tasks finish in the order 30, 20, 10, but each value keeps the place of its task.
    EXPECT_EQ(all.GetResult(), (std::vector<int>{10, 20, 30}));
}

TEST_F(AwaiterTest, ThreadPoolHopReturnsToTheMainThreadInAnUpdate) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id poolThread, backThread;
    std::int64_t backFrame = kNever;
    auto taskBody = [&]() -> Task<> {
        Counted alive;
        co_await SwitchToThreadPool();
        poolThread = std::this_thread::get_id();
        co_await SwitchToMainThread();
        backThread = std::this_thread::get_id();
        backFrame = loop->FrameCount();
    };
    auto task = taskBody();
    // Real threads are involved, so the frame of the return is not fixed. The loop keeps stepping
    // with short sleeps and gives up after 2000 rounds instead of hanging.
    for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop.Step();
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_NE(poolThread, mainThread);
    EXPECT_EQ(backThread, mainThread);
    EXPECT_GE(backFrame, 1);
    EXPECT_NO_THROW(task.GetResult());
}

// Work that ends on the pool while a frame runs waits for the next frame, so where it lands does
// not hang on how long the frame took.
TEST_F(AwaiterTest, AReturnQueuedDuringAFrameResumesInTheNextFrame) {
    // A pool of its own with one worker, so that WaitIdle below depends on this coroutine alone.
    ThreadPool pool(1);
    std::atomic<bool> onPool{false};
    std::atomic<bool> release{false};
    std::int64_t backFrame = kNever;
    auto taskBody = [&]() -> Task<> {
        co_await SwitchToThreadPool(pool);
        onPool = true;
        // Holds the worker until the system inside frame 1 sets the flag; otherwise the return
        // could be queued before the frame begins.
        while (!release)
            std::this_thread::yield();
        co_await SwitchToMainThread();
        backFrame = loop->FrameCount();
    };
    auto task = taskBody();
    // Makes sure the coroutine has reached the worker before the frame starts.
    while (!onPool)
        std::this_thread::yield();
    // A system of frame 1 lets the worker go and waits until its return is queued: inside the frame.
    struct Releaser : IPlayerLoopSystem {
        std::atomic<bool>* release;
        ThreadPool* pool;
        void OnPlayerLoop(PlayerLoop&, PlayerLoopTiming) override {
            // exchange returns the old value, so only the first call waits. The worker turns idle
            // once the coroutine has suspended at its switch back, which means that the return is
            // queued.
            if (!release->exchange(true))
                pool->WaitIdle(std::chrono::seconds(10));
        }
    } releaser;
    releaser.release = &release;
    releaser.pool = &pool;
    loop->AddSystem(PlayerLoopTiming::FixedUpdate, 0, &releaser);
    loop.Step(1);
    // Taken out again before the local releaser goes out of scope, as the loop outlives it.
    loop->RemoveSystem(PlayerLoopTiming::FixedUpdate, &releaser);
    EXPECT_EQ(backFrame, kNever) << "queued after frame 1 began, so not resumed in its Update";
    EXPECT_EQ(loop->WaiterCount(), 1u) << "the queued return still counts as waiting";
    loop.Step(1);
    EXPECT_EQ(backFrame, 2);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(AwaiterTest, SwitchToMainThreadOnTheMainThreadGoesOnAtOnce) {
    auto task = []() -> Task<> { co_await SwitchToMainThread(); }();
    // Already on the right thread, the switch doesn't suspend, so the task is complete without any
    // step.
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(AwaiterTest, CancelledReturnToTheMainThreadThrowsThere) {
    CancellationTokenSource cts;
    cts.Cancel();
    std::thread::id failedOn;
    auto taskBody = [&](CancellationToken ct) -> Task<> {
        // Takes no token, so the hop to the pool happens although cancellation was requested
        // before the start.
        co_await SwitchToThreadPool();
        try {
            co_await SwitchToMainThread(ct);
        } catch (const OperationCanceledException&) {
            failedOn = std::this_thread::get_id();
            // Rethrown so that the task ends as Canceled; swallowing the exception would make it
            // Succeeded.
            throw;
        }
    };
    auto task = taskBody(cts.Token());
    for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop.Step();
    }
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    // The cancellation surfaces on the main thread and not on the worker, so cleanup code after
    // the switch runs where it expects to.
    EXPECT_EQ(failedOn, std::this_thread::get_id());
}
