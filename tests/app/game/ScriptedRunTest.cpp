/*
 * Plays scripts through the real game in headless runs and checks that slow background work
 * changes nothing a player could keep. Each script is played twice, first with the shared pool's
 * items undelayed and then with each held back 25 ms. Play drives one run and gathers the exit
 * code, the save files' bytes and the log lines that tell on which frame each step ended; the test
 * then compares the two outcomes. Each run has its own data folder and log capture, but the pool
 * is shared by the whole process, so its delay is set before a run and cleared after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/ScriptFile.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/ThreadPool.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#ifndef TARN_SOURCE_DIR
// With no path from the build, the scripts are looked up from the working directory, which must
// then be the source root.
#define TARN_SOURCE_DIR "."
#endif

namespace Tarnvale::App {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 unless Run returns, so an outcome that was never filled in cannot pass for success.
    int code = -1;
    std::map<std::string, std::string> saves; // file name -> bytes
    std::vector<std::string> steps;           // "Script: /steps/N (kind) ends at frame F"
};

struct ScriptCase {
    const char* name;
    const char* script; // under tests/app/scripts
    std::size_t steps;       // the script's first steps played (0: all of them)
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

/// Plays the case's script (without its pictures) in this process with the pool's items held
/// back by `delay`.
Outcome Play(const ScriptCase& c, std::chrono::milliseconds delay) {
    ScriptFile script = ScriptFile::Load(fs::path(TARN_SOURCE_DIR) / "tests/app/scripts" / c.script);
    // The size check matters because resize would pad a shorter script with default steps. The cut
    // comes before the pictures are dropped, so a screenshot among the first five counts towards
    // the five.
    if (c.steps > 0 && script.Steps.size() > c.steps)
        script.Steps.resize(c.steps);
    std::erase_if(script.Steps, [](const ScriptStep& step) { return step.Type == ScriptStep::Kind::Screenshot; });
    Testing::TempDir data;
    Testing::LogCapture log;
    AppOptions options;
    options.Headless = true;
    options.DataDir = data.Path();
    Outcome outcome;
    Engine::ThreadPool::Shared().SetItemDelay(delay);
    {
        // The inner scope destroys the game and then the host before the delay is cleared and the
        // saves are read. The script is moved into the host and must not be used afterwards.
        AppHost host(options, std::move(script));
        TarnvaleGame game;
        outcome.code = host.Run(game);
    }
    // The pool outlives this run, so a delay left in place would slow the next Play too.
    Engine::ThreadPool::Shared().SetItemDelay(std::chrono::microseconds(0));
    for (const auto& entry : fs::directory_iterator(data.Path())) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 matches only at the start of the name, so this keeps files with
        // the save_ prefix and skips the rest.
        if (name.rfind("save_", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        outcome.saves[name] = bytes.str();
    }
    for (const auto& line : log.Lines())
        if (line.text.rfind("Script: /steps/", 0) == 0 && line.text.find(" ends at frame ") != std::string::npos)
            outcome.steps.push_back(line.text);
    return outcome;
}

class ScriptedRun : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedRun, SlowSaveWritesLandOnTheSameFramesAndLeaveTheSameSaves) {
    const Outcome quick = Play(GetParam(), std::chrono::milliseconds(0));
    const Outcome slow = Play(GetParam(), std::chrono::milliseconds(25));
    ASSERT_EQ(quick.code, 0);
    ASSERT_EQ(slow.code, 0);
    // Two runs that saved nothing would compare equal, so at least one save is required.
    EXPECT_FALSE(quick.saves.empty());
    EXPECT_EQ(slow.steps, quick.steps) << "every step ended on the same frame";
    ASSERT_EQ(slow.saves.size(), quick.saves.size());
    for (const auto& [name, bytes] : quick.saves) {
        const std::string& other = slow.saves.at(name);
        // The four-iterator form stops at the shorter range. For "ab" against "abc" the first
        // iterator reaches its end and the second does not, which is why both ends are checked.
        const auto diff = std::mismatch(bytes.begin(), bytes.end(), other.begin(), other.end());
        EXPECT_TRUE(diff.first == bytes.end() && diff.second == other.end())
            << name << " differs from byte " << (diff.first - bytes.begin());
    }
}

// The level load is a script step: the saves it starts before the frame must not run meanwhile.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptedRun,
                         ::testing::Values(ScriptCase{"Level_1", "Level_1.script.json", 0},
                                           ScriptCase{"LoadMines", "Expedition_Mines_CutOff.script.json", 5}),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::App
