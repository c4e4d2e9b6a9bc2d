/*
 * Checks an awaitable semaphore with a single slot: order of waiters, cancellation, disposal and
 * its count limits. Each holder notes its id once it has the slot, so the order list shows who got
 * in and when. Waiters go on only when the loop steps, so tests step after a Release, Cancel or
 * Dispose before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/async/AsyncSemaphore.h"
#include "engine/core/Exceptions.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;
using Tarnvale::Testing::LoopStepper;

namespace {

// Never gives the slot back: it stays taken after this coroutine has ended, until the test calls
// Release itself.
Task<> HoldAsync(AsyncSemaphore& semaphore, std::vector<int>& order, int id, CancellationToken ct = {}) {
    co_await semaphore.WaitAsync(ct);
    order.push_back(id);
}

class AsyncSemaphoreTest : public testing::Test {
protected:
    LoopStepper _loop;
    // Starts with one free slot and allows at most one.
    AsyncSemaphore _semaphore{1, 1};
    std::vector<int> _order;
};

TEST_F(AsyncSemaphoreTest, AFreeSlotIsTakenAtOnceAndWaitersGoOnInOrder) {
    auto first = HoldAsync(_semaphore, _order, 1);
    ASSERT_TRUE(first.IsCompleted());
    auto second = HoldAsync(_semaphore, _order, 2);
    auto third = HoldAsync(_semaphore, _order, 3);
    _loop.Step(3);
    EXPECT_EQ(_order, (std::vector<int>{1}));
    EXPECT_EQ(_semaphore.WaitingCount(), 2);

    _semaphore.Release();
    _loop.Step();
    EXPECT_EQ(_order, (std::vector<int>{1, 2}));
    _semaphore.Release();
    _loop.Step();
    EXPECT_EQ(_order, (std::vector<int>{1, 2, 3}));
    // Nobody waits any more, so the slot becomes free and the count returns to 1. One more Release
    // would exceed the maximum and throws.
    _semaphore.Release();
    EXPECT_EQ(_semaphore.CurrentCount(), 1);
    EXPECT_THROW(_semaphore.Release(), InvalidOperationException);
}

TEST_F(AsyncSemaphoreTest, ACancelledWaiterLeavesTheQueueAndTheNextOneGetsTheSlot) {
    auto holder = HoldAsync(_semaphore, _order, 1);
    CancellationTokenSource source;
    auto cancelled = HoldAsync(_semaphore, _order, 2, source.Token());
    auto next = HoldAsync(_semaphore, _order, 3);
    source.Cancel();
    _loop.Step();
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);
    EXPECT_EQ(_semaphore.WaitingCount(), 1);

    _semaphore.Release();
    _loop.Step();
    EXPECT_EQ(_order, (std::vector<int>{1, 3}));
    _semaphore.Release();
    EXPECT_EQ(_semaphore.CurrentCount(), 1);
}

TEST_F(AsyncSemaphoreTest, ASlotHandedToAWaiterThatGaveUpInTheSameFramePassesOn) {
    auto holder = HoldAsync(_semaphore, _order, 1);
    CancellationTokenSource source;
    auto cancelled = HoldAsync(_semaphore, _order, 2, source.Token());
    auto next = HoldAsync(_semaphore, _order, 3);
    // The slot goes to waiter 2, which is cancelled before the loop can resume it. If the slot
    // were lost there, waiter 3 would hang; the final count of 0 means that 3 holds it.
    _semaphore.Release();
    source.Cancel();
    _loop.Step(2);
    EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);
    EXPECT_EQ(_order, (std::vector<int>{1, 3}));
    EXPECT_EQ(_semaphore.CurrentCount(), 0);
}

TEST_F(AsyncSemaphoreTest, DisposeEndsWaitersAndRefusesLaterCalls) {
    auto holder = HoldAsync(_semaphore, _order, 1);
    auto waiter = HoldAsync(_semaphore, _order, 2);
    _semaphore.Dispose();
    // A second Dispose is allowed and changes nothing.
    _semaphore.Dispose();
    _loop.Step();
    ASSERT_TRUE(waiter.IsCompleted());
    EXPECT_THROW(waiter.GetResult(), ObjectDisposedException);
    // After disposal WaitAsync throws from the call itself, while the earlier waiter gets its
    // exception through its task.
    EXPECT_THROW(auto task = _semaphore.WaitAsync(), ObjectDisposedException);
    EXPECT_THROW(_semaphore.Release(), ObjectDisposedException);
}

TEST(AsyncSemaphoreLimitsTest, RefusesCountsOutsideItsRange) {
    // The starting count must lie between 0 and the maximum, and the maximum must be at least 1.
    EXPECT_THROW(AsyncSemaphore(2, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(AsyncSemaphore(-1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(AsyncSemaphore(0, 0), ArgumentOutOfRangeException);
}

} // namespace
