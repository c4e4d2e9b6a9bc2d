#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include <glm/vec2.hpp>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/Window.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopSystem.h"
#include "engine/render/Camera.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale::App;

namespace {

/// A game that records what the host did to it and to the application.
struct RecordingGame : IGame {
    std::vector<std::string> events;
    // -1 tells a Start that never ran from one that ran at frame 0.
    long framesAtStart = -1;
    void Start(AppHost& host) override {
        framesAtStart = host.FrameCount();
        // The callbacks capture this, so the game has to outlive any pause or quit the host
        // raises. In these tests both happen inside Run, while the game is still in scope.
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
    // The tolerance leaves room for floating-point rounding between the loop's time and the
    // product.
    EXPECT_NEAR(host.Loop().Time(), 30 * host.FixedFrameTime(), 1e-4);
    EXPECT_FALSE(host.HasWindow());
}

TEST(AppHost, TheEndOfARunRaisesPauseThenQuitBeforeStoppingTheGame) {
    AppHost host(Headless(3));
    RecordingGame game;
    host.Run(game);
    // Pause comes first even though no window was ever put aside, so a game that saves on pause
    // also saves when a run simply ends.
    EXPECT_EQ(game.events, (std::vector<std::string>{"pause", "quit", "stop"}));
}

TEST(AppHost, TheDataDirAndContentRootReachTheApplication) {
    Tarnvale::Testing::TempDir dir;
    AppOptions options = Headless(1);
    options.DataDir = dir.Path() / "data";
    options.Content = dir.Path() / "content";
    AppHost host(options);
    // Run is not called: both paths must be in place as soon as the host is built.
    EXPECT_EQ(host.Application().PersistentDataPath(), dir.Path() / "data");
    EXPECT_EQ(host.Application().ContentRoot(), dir.Path() / "content");
}

TEST(AppHost, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // Headless with a screenshot opens an offscreen context, so the picture can be taken.
    Tarnvale::Testing::TempDir dir;
    AppOptions options = Headless(2);
    // The temporary folder exists but missing-folder is not created here, so the picture has
    // nowhere to go.
    options.Screenshot = dir.Path() / "missing-folder" / "shot.png";
    AppHost host(options);
    RecordingGame game;
    EXPECT_TRUE(host.HasWindow());
    EXPECT_EQ(host.Run(game), 1);
}

/// The width and height in a PNG file's header.
glm::ivec2 PngSize(const std::filesystem::path& file) {
    // A PNG starts with 8 signature bytes, then the IHDR chunk's 4-byte length and 4-byte name, so
    // the width sits at byte 16 and the height at byte 20. Both are big-endian: 00 00 02 1C is 2 *
    // 256 + 28 = 540.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&](int at) { return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]); };
    // A missing file or one shorter than 24 bytes fails the read and gives (0, 0), which matches
    // no expected size.
    return in ? glm::ivec2(word(16), word(20)) : glm::ivec2(0);
}

struct PictureCase {
    std::string name;
    bool headless;
    // Empty leaves the options' default size and SizeChosen untouched.
    std::optional<glm::ivec2> asked;
    glm::ivec2 expected;
};

class ScreenshotSize : public ::testing::TestWithParam<PictureCase> {};

// scripts/test runs SDL's offscreen driver, whose made-up desktop must not shrink a picture.
TEST_P(ScreenshotSize, APictureOnTheOffscreenDriverHasTheAskedSize) {
    Tarnvale::Testing::TempDir dir;
    AppOptions options = Headless(2);
    options.Headless = GetParam().headless;
    options.Screenshot = dir.Path() / "shot.png";
    if (GetParam().asked) {
        options.Width = GetParam().asked->x;
        options.Height = GetParam().asked->y;
        // Set by hand because the options are filled in directly here, not through Parse.
        options.SizeChosen = true;
    }
    AppHost host(options);
    RecordingGame game;
    ASSERT_EQ(host.Run(game), 0);
    EXPECT_EQ(PngSize(*options.Screenshot), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AppHost, ScreenshotSize,
    ::testing::Values(PictureCase{"headless_default", true, std::nullopt, {540, 960}},
                      PictureCase{"window_default", false, std::nullopt, {540, 960}},
                      PictureCase{"headless_asked", true, glm::ivec2(300, 200), {300, 200}},
                      PictureCase{"window_asked", false, glm::ivec2(1200, 1600), {1200, 1600}}),
    [](const auto& info) { return info.param.name; });

TEST(AppHost, OnlyARealVideoDriverHasADesktopToFit) {
    EXPECT_TRUE(Window::HasRealDesktop("x11"));
    EXPECT_TRUE(Window::HasRealDesktop("wayland"));
    EXPECT_FALSE(Window::HasRealDesktop("offscreen"));
    EXPECT_FALSE(Window::HasRealDesktop("dummy"));
    // SDL's current driver name is null while video is not initialised, so null has to be accepted
    // and count as no desktop.
    EXPECT_FALSE(Window::HasRealDesktop(nullptr));
}

/// Pushes window events into SDL's queue at given frames of the run; the host polls them at the
/// start of the next frame, as it does the window's own.
struct ScriptedWindowEvents : Engine::IPlayerLoopSystem {
    // One Uint32 can hold both kinds because window event ids fit in a byte while SDL_QUIT is
    // 0x100.
    std::vector<std::pair<long, Uint32>> script; // (frame, event: a window event id, or SDL_QUIT)
    long frame = 0;
    void OnPlayerLoop(Engine::PlayerLoop&, Engine::PlayerLoopTiming) override {
        // Counted before the comparison, so the first update is frame 1 and an entry for frame 0
        // would never be sent.
        ++frame;
        // The whole script is scanned on every frame, so entries need no order, and several for
        // one frame are pushed in the order listed.
        for (const auto& [at, kind] : script) {
            if (at != frame)
                continue;
            SDL_Event event{};
            if (kind == SDL_QUIT) {
                event.type = SDL_QUIT;
            } else {
                event.type = SDL_WINDOWEVENT;
                event.window.event = static_cast<Uint8>(kind);
            }
            SDL_PushEvent(&event);
        }
    }
};

TEST(AppHost, AWindowPutAsidePausesTheGameAndItsReturnResumesIt) {
    AppOptions options;
    options.Headless = false; // a hidden window: scripts/test runs SDL's offscreen video driver
    options.Frames = 60;
    options.Width = 64;
    options.Height = 64;
    AppHost host(options);
    ASSERT_TRUE(host.HasWindow());
    struct Game : RecordingGame {
        ScriptedWindowEvents window;
        void Start(AppHost& host) override {
            RecordingGame::Start(host);
            host.Loop().AddSystem(Engine::PlayerLoopTiming::Update, 0, &window);
        }
    } game;
    // Traced: the loss at 2 pauses and the gain at 4 resumes. Minimising at 6 pauses, the loss at
    // 7 adds nothing, and the gain at 8 is held back because the window is still minimised. The
    // restore at 10 resumes, and the close at 12 gives pause, quit and stop.
    game.window.script = {{2, SDL_WINDOWEVENT_FOCUS_LOST},  {4, SDL_WINDOWEVENT_FOCUS_GAINED},
                          {6, SDL_WINDOWEVENT_MINIMIZED},   {7, SDL_WINDOWEVENT_FOCUS_LOST},
                          {8, SDL_WINDOWEVENT_FOCUS_GAINED}, {10, SDL_WINDOWEVENT_RESTORED},
                          {12, SDL_QUIT}};
    EXPECT_EQ(host.Run(game), 0);
    // This game does not take its system out in Stop, and it is destroyed before the host, so the
    // loop's pointer to it is removed here.
    host.Loop().RemoveSystem(Engine::PlayerLoopTiming::Update, &game.window);
    EXPECT_EQ(game.events,
              (std::vector<std::string>{"pause", "resume", "pause", "resume", "pause", "quit", "stop"}))
        << "focus loss and minimising pause once; focus back while minimised does not resume; the close ends the run";
    // The close is pushed on frame 12 of a possible 60, so a count under 20 shows that it ended
    // the run.
    EXPECT_LT(host.FrameCount(), 20) << "closing the window ends the run before its frames are up";
}

TEST(AppHost, AGameThatFailsToStartEndsTheRunWithAnError) {
    struct FailingGame : IGame {
        // An exception from Start must be turned into exit code 1 inside Run, before a single
        // frame is stepped.
        void Start(AppHost&) override { throw std::runtime_error("no level"); }
    } game;
    AppHost host(Headless(5));
    EXPECT_EQ(host.Run(game), 1);
    EXPECT_EQ(host.FrameCount(), 0);
}

TEST(AppHost, AHeadlessRunWhoseStartUpFailedEndsAfterItsFramesWithTheStartUpCodeAndSaysWhyLast) {
    struct StuckGame : RecordingGame {
        // A failure reported this way, unlike a throw from Start, lets the run play all 12 frames
        // and still stops the game; only the exit code and the last log line tell of it.
        std::optional<std::string> StartFailure() const override { return std::string("Configs.json: not valid JSON"); }
    } game;
    Tarnvale::Testing::LogCapture log;
    AppHost host(Headless(12));
    EXPECT_EQ(host.Run(game), AppHost::StartupFailedExitCode);
    EXPECT_EQ(host.FrameCount(), 12);
    EXPECT_EQ(game.events.back(), "stop");
    const auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    // The reason has to be the very last line, after whatever stopping the game logs, and it names
    // the exit code as a number.
    EXPECT_EQ(lines.back().text, "Start-up failed: Configs.json: not valid JSON (exit code 4)");
}

} // namespace
