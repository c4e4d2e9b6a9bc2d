/*
 * Checks how a thread pool reports idleness, waits for it within a time limit, delays items, holds
 * its queue and drains it on destruction. The tests post items by pointer and watch them through
 * atomic flags, because a worker thread sets the flags while the test thread reads them. An item
 * has to outlive its run, so a test waits for the pool to go idle, or destroys the pool, before
 * the item leaves scope.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/ThreadPool.h"

namespace {

// Run spins until `open` is set, so a test can keep a worker busy and tell a started item from a
// finished one. An item left closed occupies its worker for good.
class GatedItem : public Engine::ThreadPoolItem {
public:
    void Run() noexcept override {
        started = true;
        while (!open)
            std::this_thread::yield();
        done = true;
    }
    std::atomic<bool> started{false}, open{false}, done{false};
};

template <typename Condition>
bool WaitFor(Condition condition) {
    // 20000 sleeps of at least 100 microseconds put the limit at two seconds or a little more.
    for (int i = 0; i < 20000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    // Asked once more, so a condition that turns true during the last sleep still counts.
    return condition();
}

TEST(ThreadPool, IsIdleOnlyWithNothingQueuedOrRunning) {
    Engine::ThreadPool pool(1);
    EXPECT_TRUE(pool.IsIdle());
    GatedItem running, queued;
    pool.Post(&running);
    pool.Post(&queued);
    ASSERT_TRUE(WaitFor([&] { return running.started.load(); }));
    EXPECT_FALSE(pool.IsIdle()) << "one runs, one waits";
    running.open = true;
    ASSERT_TRUE(WaitFor([&] { return queued.started.load(); }));
    EXPECT_FALSE(pool.IsIdle()) << "the second item runs";
    queued.open = true;
    EXPECT_TRUE(WaitFor([&] { return pool.IsIdle(); }));
    EXPECT_TRUE(queued.done);
}

/// An item that posts a second one onto its pool before it ends: a chain of work.
class ChainItem : public Engine::ThreadPoolItem {
public:
    ChainItem(Engine::ThreadPool& pool, Engine::ThreadPoolItem* next) : _pool(pool), _next(next) {}
    void Run() noexcept override {
        // Gives the test thread time to enter WaitIdle while this item is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Posting before Run returns leaves no gap with nothing queued or running, so a waiter
        // cannot see an idle pool between the two items.
        if (_next)
            _pool.Post(_next);
        done = true;
    }
    std::atomic<bool> done{false};

private:
    Engine::ThreadPool& _pool;
    Engine::ThreadPoolItem* _next;
};

TEST(ThreadPool, WaitIdleReturnsOnceAChainOfWorkIsWhollyDone) {
    Engine::ThreadPool pool(2);
    EXPECT_TRUE(pool.WaitIdle(std::chrono::milliseconds(0))) << "an idle pool does not wait";
    ChainItem last(pool, nullptr);
    ChainItem first(pool, &last);
    pool.Post(&first);
    ASSERT_TRUE(pool.WaitIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(last.done) << "the item the first one posted counted too";
}

TEST(ThreadPool, WaitIdleGivesUpAfterItsTimeOut) {
    Engine::ThreadPool pool(1);
    GatedItem stuck;
    pool.Post(&stuck);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pool.WaitIdle(std::chrono::milliseconds(50)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    stuck.open = true;
    EXPECT_TRUE(pool.WaitIdle(std::chrono::seconds(10)));
}

TEST(ThreadPool, TheItemDelayHookHoldsEachItemBack) {
    Engine::ThreadPool pool(1);
    pool.SetItemDelay(std::chrono::milliseconds(60));
    GatedItem item;
    // Opened in advance so that Run does not wait, and the 60 ms measured below come from the
    // delay.
    item.open = true;
    const auto start = std::chrono::steady_clock::now();
    pool.Post(&item);
    ASSERT_TRUE(pool.WaitIdle(std::chrono::seconds(10)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_TRUE(item.done);
}

TEST(ThreadPool, AHeldPoolRunsNothingUntilReleased) {
    Engine::ThreadPool pool(2);
    pool.SetHeld(true);
    GatedItem first, second;
    first.open = second.open = true;
    pool.Post(&first);
    pool.Post(&second);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(first.started) << "held: the workers leave the queue alone";
    EXPECT_FALSE(pool.IsIdle()) << "queued work is still to do";
    EXPECT_FALSE(pool.WaitIdle(std::chrono::milliseconds(20)));
    pool.SetHeld(false);
    ASSERT_TRUE(pool.WaitIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(first.done && second.done);
}

TEST(ThreadPool, APoolDestroyedWhileHeldStillFinishesItsQueue) {
    // Declared outside the block to outlive the pool, whose destructor has to run the item
    // although the hold is still on.
    GatedItem item;
    item.open = true;
    {
        Engine::ThreadPool pool(1);
        pool.SetHeld(true);
        pool.Post(&item);
    }
    EXPECT_TRUE(item.done);
}

} // namespace
