#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/AppHost.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopSystem.h"
#include "engine/async/ThreadPool.h"
#include "game/persistence/PersistenceType.h"
#include "tests/app/game/LoopSystemGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::App {
namespace {

namespace fs = std::filesystem;

/// The files each storage writes for Level_1 (a fresh data folder starts there), one per type.
std::vector<fs::path> SaveFiles(const fs::path& data, const std::string& storage) {
    std::vector<fs::path> files;
    for (auto type : Persistence::kAllPersistenceTypes)
        files.push_back(data / ("save_" + storage + "_" + Persistence::PersistenceTypeName(type) + ".json"));
    return files;
}

/// What the save files say of the storages: "shared and level" when both wrote (every file there
/// holding JSON), "shared", "level" or "none"; or the first file that is not JSON.
std::string SaveState(const fs::path& data) {
    bool shared = false;
    bool level = false;
    for (const auto& [storage, wrote] : {std::pair{"shared", &shared}, std::pair{"levels_1", &level}}) {
        for (const fs::path& file : SaveFiles(data, storage)) {
            std::ifstream in(file);
            if (!in)
                continue;
            if (!nlohmann::json::accept(in))
                return "not JSON " + file.filename().string();
            *wrote = true;
        }
    }
    if (shared && level)
        return "shared and level";
    return shared ? "shared" : level ? "level" : "none";
}

void RemoveSaveFiles(const fs::path& data) {
    for (const char* storage : {"shared", "levels_1"})
        for (const fs::path& file : SaveFiles(data, storage))
            fs::remove(file);
}

/// Once Level_1 runs, sends each window event in turn, then the close. Before each, it waits for
/// the worker's writes and removes every save file, so what it finds two frames after the event
/// was written by that event alone. What the close leaves is read after the run.
class WindowScript : public Engine::IPlayerLoopSystem {
public:
    WindowScript(fs::path data, const Testing::LogCapture& log, std::vector<SDL_WindowEventID> events)
        : _data(std::move(data)), _log(log), _events(std::move(events)) {}

    std::vector<std::string> found; // "<before> -> <after>" for each event

    void OnPlayerLoop(Engine::PlayerLoop&, Engine::PlayerLoopTiming) override {
        if (!_running) {
            _running = _log.Contains(Engine::LogLevel::Info, "Level 'Level_1' loaded and running");
            return;
        }
        if (++_frame < 3)
            return;
        _frame = 0;
        if (_sent > 0 && _sent <= _events.size())
            found.back() += " -> " + SaveState(_data);
        if (_sent > _events.size())
            return;
        while (!Engine::ThreadPool::Shared().IsIdle())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        RemoveSaveFiles(_data);
        if (_sent == _events.size()) {
            ++_sent;
            Push(SDL_QUIT, SDL_WINDOWEVENT_NONE);
            return;
        }
        found.push_back(SaveState(_data));
        Push(SDL_WINDOWEVENT, _events[_sent++]);
    }

private:
    static void Push(Uint32 type, SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = type;
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    }

    fs::path _data;
    const Testing::LogCapture& _log;
    std::vector<SDL_WindowEventID> _events;
    bool _running = false;
    int _frame = 0;
    size_t _sent = 0;
};


TEST(WindowedRun, EachPauseAndResumeOfTheWindowSavesBothStoragesAndTheCloseSavesLast) {
    Testing::TempDir data;
    Testing::LogCapture log;
    // A player who answered the consent question before, so no dialog waits for a press.
    fs::create_directories(data / "sdk");
    std::ofstream(data / "sdk" / "consent_state.json") << R"({"consent_given": true})";
    AppOptions options;
    options.Headless = false;
    options.Frames = 1000; // a bound only: the close ends the run
    options.Width = 96;
    options.Height = 160;
    options.DataDir = data.Path();
    AppHost host(options);
    ASSERT_TRUE(host.HasWindow());
    WindowScript script(data.Path(), log,
                        {SDL_WINDOWEVENT_NONE, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
                         SDL_WINDOWEVENT_RESTORED});
    Testing::LoopSystemGame game(script);

    EXPECT_EQ(host.Run(game), 0);

    const std::string both = "none -> shared and level";
    EXPECT_EQ(script.found, (std::vector<std::string>{"none -> none", both, both, both, both}))
        << "an event that is none of the four writes nothing; focus loss, focus back, minimise and restore save";
    EXPECT_LT(host.FrameCount(), options.Frames) << "the close ended the run";
    EXPECT_EQ(SaveState(data.Path()), "shared and level") << "the close saves both storages";
}

} // namespace
} // namespace Tarnvale::App
