#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>

#include "app/AppHost.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopSystem.h"
#include "tests/app/game/LoopSystemGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::App {
namespace {

namespace fs = std::filesystem;

/// Presses F1 on the window once Level_1 runs, as a tester opens the console, and closes the
/// window a few frames later: the run's picture is its last frame.
class ConsoleKey : public Engine::IPlayerLoopSystem {
public:
    static constexpr int FramesOpen = 10;
    explicit ConsoleKey(const Testing::LogCapture& log) : _log(log) {}
    void OnPlayerLoop(Engine::PlayerLoop&, Engine::PlayerLoopTiming) override {
        if (_frames < 0 && !_log.Contains(Engine::LogLevel::Info, "Level 'Level_1' loaded and running"))
            return;
        SDL_Event event{};
        if (++_frames == 0) {
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_F1;
            SDL_PushEvent(&event);
        } else if (_frames == FramesOpen) {
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
        }
    }

private:
    const Testing::LogCapture& _log;
    int _frames = -1;
};


TEST(DebugConsoleRun, F1OpensTheConsoleOverLevel1WithTheCheatCategories) {
    Testing::TempDir data;
    Testing::LogCapture log;
    fs::create_directories(data / "sdk");
    std::ofstream(data / "sdk" / "consent_state.json") << R"({"consent_given": true})";
    const fs::path picture = fs::absolute("DebugConsole_Level_1.png");
    fs::remove(picture);
    AppOptions options;
    options.Headless = false;
    options.DebugBuild = true;
    options.Frames = 2000; // a bound only: the close ends the run
    options.Screenshot = picture;
    options.Seed = 1;
    options.DataDir = data.Path();
    AppHost host(options);
    ConsoleKey key(log);
    Testing::LoopSystemGame game(key);

    EXPECT_EQ(host.Run(game), 0);

    Testing::Picture shot(picture);
    ASSERT_TRUE(shot.Loaded());
    // The console's window stands at the top left: below its headers its dark body covers the
    // valley's green, and its first category header (a blue bar) sits under the stand-ins panel.
    const auto fromTop = [&](float x, float y) { return shot.At({x, float(shot.Height()) - y}); };
    const Testing::Pixel body = fromTop(100.0f, 420.0f);
    EXPECT_LT(body.g, 80) << "the console covers the level there";
    const Testing::Pixel header = fromTop(300.0f, 138.0f);
    EXPECT_GT(header.b, header.r + 30) << "a category header";
}

} // namespace
} // namespace Tarnvale::App
