/*
 * Checks asynchronous text reads from a temporary directory, and the refusal of paths that would
 * leave the asset root. A worker does the reading while progress, timeout and cancellation are
 * observed through a PlayerLoop that the tests step by hand. Loop time is therefore simulated, and
 * a test decides how many frames pass before it looks at the task.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/StreamingAssets.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using Tarnvale::Testing::TempDir;

namespace {

class StreamingAssetsTest : public testing::Test {
protected:
    StreamingAssetsTest() : _assets(_dir.Path(), &_loop) {}

    /// Steps 0.1 s frames until the task ends (at most `frames`).
    template <typename T>
    void StepUntilDone(Task<T>& task, int frames = 200) {
        // The default 200 frames add up to 20 s of loop time, well past the 10 s timeout the
        // callers pass, yet cost only about 0.2 s of sleeping.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) {
            _loop.Step(0.1f);
            if (!task.IsCompleted())
                usleep(1000); // let the worker run
        }
        // A fatal assertion returns from this helper alone, so the calling test still carries on
        // to its next line.
        ASSERT_TRUE(task.IsCompleted());
    }

    // Declaration order matters: _assets is built from the path and the loop, and being last it is
    // also destroyed first.
    TempDir _dir;
    PlayerLoop _loop;
    StreamingAssets _assets;
};

} // namespace

TEST_F(StreamingAssetsTest, ReadsTheTextAndReportsProgressOnTheMainThread) {
    std::ofstream(_dir / "Configs.json") << R"({"A":1})";
    std::vector<float> progress;
    auto task = _assets.ReadTextAsync("Configs.json", 10, {}, [&](float p) {
        EXPECT_EQ(std::this_thread::get_id(), _loop.MainThreadId());
        progress.push_back(p);
    });
    StepUntilDone(task);
    EXPECT_EQ(task.GetResult(), R"({"A":1})");
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(StreamingAssetsTest, MissingFileFailsNamingIt) {
    auto task = _assets.ReadTextAsync("Missing.json", 10, {});
    StepUntilDone(task);
    try {
        task.GetResult();
        FAIL();
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("Missing.json"), std::string::npos);
    }
}

// A FIFO with no writer blocks the reader's open(): a read that never completes.
TEST_F(StreamingAssetsTest, ReadThatHangsTimesOutOnRealTime) {
    auto fifo = _dir / "Hanging.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto task = _assets.ReadTextAsync("Hanging.json", 1.0, {});
    int frames = 0;
    // No sleep here, so the 1.0 s limit can only be reached through the stepped time: ten frames
    // of 0.1 s, with one more allowed.
    while (!task.IsCompleted() && frames < 100) {
        _loop.Step(0.1f);
        ++frames;
    }
    EXPECT_THROW(task.GetResult(), TimeoutException);
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    // Unblock the abandoned worker so the pool can shut down.
    int writer = -1;
    // A non-blocking open for writing fails while no reader has the FIFO open, so it is retried
    // for about a second. Once it succeeds, the worker's blocked open() returns, and closing the
    // writer gives it end of file.
    for (int i = 0; i < 1000 && writer < 0; ++i) {
        writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            usleep(1000);
    }
    if (writer >= 0)
        ::close(writer);
}

TEST_F(StreamingAssetsTest, CancelledTokenEndsTheReadWithCancellation) {
    auto fifo = _dir / "Hanging.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CancellationTokenSource cts;
    auto task = _assets.ReadTextAsync("Hanging.json", 10, cts.Token());
    _loop.Step(0.1f);
    cts.Cancel();
    // One step after Cancel() must be enough, although the worker is still stuck in open().
    _loop.Step(0.1f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    int writer = -1;
    for (int i = 0; i < 1000 && writer < 0; ++i) {
        writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            usleep(1000);
    }
    if (writer >= 0)
        ::close(writer);
}

struct PathCase {
    std::string name;
    std::string path;
};

class UnsafeAssetPath : public testing::TestWithParam<PathCase> {};

TEST_P(UnsafeAssetPath, IsRefused) {
    EXPECT_THROW(StreamingAssets::Resolve("/content/StreamingAssets", GetParam().path), ArgumentException);
}

// The third row enters one directory and climbs two, so it ends above the root even though it does
// not start with "..".
INSTANTIATE_TEST_SUITE_P(Rows, UnsafeAssetPath,
                         testing::Values(PathCase{"absolute", "/etc/passwd"}, PathCase{"parent", "../settings/x.json"},
                                         PathCase{"inner_parent", "a/../../x"}, PathCase{"empty", ""}),
                         [](const auto& info) { return info.param.name; });
