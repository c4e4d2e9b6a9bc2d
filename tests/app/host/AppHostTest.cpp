#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "engine/render/Camera.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale::App;

namespace {

/// A game that records what the host did to it and to the application.
struct RecordingGame : IGame {
    std::vector<std::string> events;
    long framesAtStart = -1;
    void Start(AppHost& host) override {
        framesAtStart = host.FrameCount();
        host.Application().PauseCallbacks().Add([this](bool paused) { events.push_back(paused ? "pause" : "resume"); });
        host.Application().QuitCallbacks().Add([this] { events.push_back("quit"); });
    }
    void Stop() override { events.push_back("stop"); }
};

AppOptions Headless(long frames) {
    AppOptions options;
    options.Headless = true;
    options.Frames = frames;
    return options;
}

TEST(AppHost, AHeadlessRunStepsTheFixedFrameTimeForTheGivenFrames) {
    AppHost host(Headless(30));
    RecordingGame game;
    EXPECT_EQ(host.Run(game), 0);
    EXPECT_EQ(game.framesAtStart, 0);
    EXPECT_EQ(host.FrameCount(), 30);
    EXPECT_EQ(host.Loop().FrameCount(), 30);
    EXPECT_NEAR(host.Loop().Time(), 30 * host.FixedFrameTime(), 1e-4);
    EXPECT_FALSE(host.HasWindow());
}

TEST(AppHost, TheEndOfARunRaisesPauseThenQuitBeforeStoppingTheGame) {
    AppHost host(Headless(3));
    RecordingGame game;
    host.Run(game);
    EXPECT_EQ(game.events, (std::vector<std::string>{"pause", "quit", "stop"}));
}

TEST(AppHost, TheDataDirAndContentRootReachTheApplication) {
    Tarnvale::Testing::TempDir dir;
    AppOptions options = Headless(1);
    options.DataDir = dir.Path() / "data";
    options.Content = dir.Path() / "content";
    AppHost host(options);
    EXPECT_EQ(host.Application().PersistentDataPath(), dir.Path() / "data");
    EXPECT_EQ(host.Application().ContentRoot(), dir.Path() / "content");
}

TEST(AppHost, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // Headless with a screenshot opens an offscreen context, so the picture can be taken.
    Tarnvale::Testing::TempDir dir;
    AppOptions options = Headless(2);
    options.Screenshot = dir.Path() / "missing-folder" / "shot.png";
    AppHost host(options);
    RecordingGame game;
    EXPECT_TRUE(host.HasWindow());
    EXPECT_EQ(host.Run(game), 1);
}

TEST(AppHost, AGameThatFailsToStartEndsTheRunWithAnError) {
    struct FailingGame : IGame {
        void Start(AppHost&) override { throw std::runtime_error("no level"); }
    } game;
    AppHost host(Headless(5));
    EXPECT_EQ(host.Run(game), 1);
    EXPECT_EQ(host.FrameCount(), 0);
}

} // namespace
