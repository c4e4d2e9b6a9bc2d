/*
 * Runs a read through WallClockStreamingAssets over an inner read that stays open until told to
 * end, to show that the time limit follows real time and not loop time. The inner read waits
 * through WaitUntil, so a test sets the flag or cancels and then steps the loop for that to take
 * effect. One test covers a loop that runs far ahead of the clock, the other the two ways a read
 * is cut short.
 */
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/startup/project/WallClockStreamingAssets.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {
namespace {

/// A read that ends when the test says so, and notes how it ended.
class GatedStreamingAssets : public Engine::IStreamingAssets {
public:
    Engine::Task<std::string> ReadTextAsync(std::string relativePath, double timeoutSeconds, Engine::CancellationToken ct,
                                            Progress) override {
        innerTimeout = timeoutSeconds;
        try {
            co_await Engine::WaitUntil([this] { return open; }, ct);
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
            // Rethrown so that the caller sees it; without this the coroutine would go on to
            // co_return the text as if the read had worked.
            throw;
        }
        co_return "text of " + relativePath;
    }
    bool open = false;
    bool cancelled = false;
    double innerTimeout = 0;
};

class WallClockStreamingAssetsTest : public ::testing::Test {
protected:
    LoopStepper _loop{1.0f / 60.0f};
    std::shared_ptr<GatedStreamingAssets> _inner = std::make_shared<GatedStreamingAssets>();
    Startup::WallClockStreamingAssets _assets{_inner, &_loop.Loop()};
};

TEST_F(WallClockStreamingAssetsTest, ALoopSteppedFasterThanRealTimeNeverTimesTheReadOut) {
    auto read = _assets.ReadTextAsync("Configs.json", 10.0, {});
    // Twice the limit of 10, so a limit counted in loop time would have ended the read here.
    _loop.Step(1200); // 20 s of loop time in far less real time
    ASSERT_FALSE(read.IsCompleted());
    _inner->open = true;
    _loop.Step();
    ASSERT_TRUE(read.IsCompleted());
    EXPECT_EQ(read.GetResult(), "text of Configs.json");
    EXPECT_GT(_inner->innerTimeout, 1e9) << "the inner read has no loop-time limit of its own";
}

TEST_F(WallClockStreamingAssetsTest, EndsEachWayTheReadCanEnd) {
    struct Row {
        const char* name;
        double timeoutSeconds;
        bool cancelCaller;
    };
    for (const Row& row : {Row{"real time passes", 0.02, false}, Row{"the caller cancels", 60.0, true}}) {
        SCOPED_TRACE(row.name);
        auto inner = std::make_shared<GatedStreamingAssets>();
        Startup::WallClockStreamingAssets assets(inner, &_loop.Loop());
        Engine::CancellationTokenSource cts;
        auto read = assets.ReadTextAsync("Configs.json", row.timeoutSeconds, cts.Token());
        if (row.cancelCaller)
            cts.Cancel();
        // The 1 ms sleeps let real time pass: 200 of them last at least 0.2 s, ten times the first
        // row's limit and far below the second's 60 s.
        for (int frame = 0; frame < 200 && !read.IsCompleted(); ++frame) {
            _loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(read.IsCompleted());
        EXPECT_TRUE(inner->cancelled) << "the inner read ended too";
        if (row.cancelCaller)
            EXPECT_THROW(read.GetResult(), Engine::OperationCanceledException);
        else
            EXPECT_THROW(read.GetResult(), Engine::TimeoutException);
    }
}

} // namespace
} // namespace Tarnvale::Testing
