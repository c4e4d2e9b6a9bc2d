/*
 * Checks that suspended coroutines cost no heap allocation per frame once they are running. The
 * first test proves that the counter notices coroutine frames, without which a count of zero in
 * the second would mean nothing. The second starts 300 endless loops, steps once to warm up, and
 * counts over 100 frames.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;
using Tarnvale::Testing::AllocationCounter;
using Tarnvale::Testing::LoopStepper;

namespace {

Task<> YieldLoopAsync(int& ticks, PlayerLoopTiming timing, CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        ++ticks;
        co_await Yield(timing, ct);
    }
}

// Has no exit of its own: it ends when a cancelled wait throws.
Task<> DelayLoopAsync(int& ticks, CancellationToken ct) {
    while (true) {
        co_await Delay(0.2, DelayType::DeltaTime, ct);
        co_await DelayFrame(2, ct);
        co_await WaitUntil([&ticks] { return ticks % 2 == 0; }, ct);
        ++ticks;
    }
}

} // namespace

TEST(Allocations, CountingNewSeesCoroutineFrames) {
    ASSERT_TRUE(AllocationCounter::IsCounting());
    LoopStepper loop;
    CancellationTokenSource cts;
    int ticks = 0;
    AllocationCounter counter;
    auto task = YieldLoopAsync(ticks, PlayerLoopTiming::Update, cts.Token());
    EXPECT_GE(counter.Count(), 1u) << "starting a task allocates its frame";
    cts.Cancel();
    loop.Step();
}

TEST(Allocations, RunningLoopsAllocateNothingPerFrame) {
    LoopStepper loop;
    loop->SetFixedDeltaTime(0.05f);
    CancellationTokenSource cts;
    std::vector<int> ticks(300, 0);
    std::vector<Task<>> tasks;
    tasks.reserve(ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Spreads the loops over the timings; each fifth one, 60 of 300, waits on delays and a
        // predicate instead.
        auto timing = static_cast<PlayerLoopTiming>(i % kPlayerLoopTimingCount);
        if (i % 5 == 4)
            tasks.push_back(DelayLoopAsync(ticks[i], cts.Token()));
        else
            tasks.push_back(YieldLoopAsync(ticks[i], timing, cts.Token()));
    }
    loop.Step(); // warm-up

    AllocationCounter counter;
    loop.Step(100);
    // Read before the checks, so that nothing they allocate is counted.
    const auto allocations = counter.Count();

    EXPECT_EQ(allocations, 0u) << "allocations per 100 frames";
    EXPECT_GT(ticks[0], 100);
    cts.Cancel();
    loop.Step();
    // Canceled shows that the yield loops ended by an exception from the wait; leaving through
    // their while condition would give Succeeded.
    for (const auto& task : tasks)
        EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}
