/*
 * Checks that calls recorded in a log reach a file as one JSON object per line, by writing into a
 * temporary folder and parsing the file back. Lines are queued by Record and get to disk in three
 * ways here: an explicit Flush, the log's destructor, or a pause of the application. Reading is
 * sound only after one of these has finished, so each test triggers one before it calls ReadLines.
 */
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/SdkCallLogs.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

// A file that cannot be opened gives an empty vector, while a torn or mixed line makes parse throw
// and so fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(SdkCallLog, FlushWritesEveryQueuedLineInOrderWithItsArguments) {
    TempDir temp;
    Engine::SdkCallLog log(temp / "sdk" / "x.jsonl");
    log.Record("Activate", {{"user", "u"}});
    log.Record("SendEventsBuffer", nullptr);
    log.Flush();
    auto lines = ReadLines(log.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    // dump() sorts object keys, so "args" comes before "call" here whatever their order in the
    // file.
    EXPECT_EQ(lines[0].dump(), R"({"args":{"user":"u"},"call":"Activate"})");
    // A null argument is written as an empty object, so a reader can index "args" on such a line
    // too.
    EXPECT_EQ(lines[1]["args"], nlohmann::json::object());
}

TEST(SdkCallLog, LinesFromManyThreadsAreNeitherLostNorMixed) {
    TempDir temp;
    {
        Engine::SdkCallLog log(temp / "x.jsonl");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&log, t] {
                for (int i = 0; i < 250; ++i)
                    log.Record("Call", {{"thread", t}, {"index", i}});
            });
        // The threads hold a reference to the log, so they must be joined before the scope ends
        // and destroys it.
        for (auto& thread : threads)
            thread.join();
    } // the destructor writes what is still queued
    auto lines = ReadLines(temp / "x.jsonl");
    ASSERT_EQ(lines.size(), 1000u);
    // Holds the index expected next from each thread. Lines of different threads may interleave
    // freely; only the order within one thread is checked, over 4 * 250 = 1000 lines.
    std::vector<int> next(4, 0);
    for (const auto& line : lines) {
        int t = line["args"]["thread"];
        EXPECT_EQ(line["args"]["index"], next[t]++) << "one thread's lines keep their order";
    }
}

TEST(SdkCallLog, AnUnwritableFolderKeepsTheLinesForTheNextTry) {
    TempDir temp;
    { std::ofstream(temp / "blocker") << "a file where the folder should be"; }
    Engine::SdkCallLog log(temp / "blocker" / "x.jsonl");
    log.Record("A", nullptr);
    log.Flush();
    // With the blocking file gone the second Flush can create the folder. "A" was kept by the
    // failed Flush, so it comes out ahead of "B".
    std::filesystem::remove(temp / "blocker");
    log.Record("B", nullptr);
    log.Flush();
    auto lines = ReadLines(temp / "blocker" / "x.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "A");
}

TEST(SdkCallLogs, PausingTheAppWritesTheQueuedLines) {
    TempDir temp;
    auto application = std::make_shared<Engine::Application>();
    application->SetPersistentDataPath(temp.Path());
    Engine::SdkCallLogs logs(application);
    auto log = logs.Open("mobile_analytics");
    EXPECT_EQ(logs.Open("mobile_analytics"), log);
    EXPECT_EQ(log->FilePath(), temp / "sdk" / "mobile_analytics.jsonl");
    // Whatever the worker did meanwhile, the line is on disk when the pause returns.
    log->Record("ReportEvent", {{"name", "app_start"}});
    application->RaisePause(true);
    EXPECT_EQ(ReadLines(log->FilePath()).size(), 1u);
}

} // namespace
} // namespace Tarnvale::Testing
