#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/ThreadPool.h"

namespace {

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
    for (int i = 0; i < 20000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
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

} // namespace
