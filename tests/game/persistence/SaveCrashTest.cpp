/*
 * Kills a saving process at random moments and checks that each save file still holds one complete
 * save. The child writes a rising generation number into all its objects and saves them round
 * after round, while the parent waits for the first round, kills the child after a short delay and
 * reads the files. CheckFile returns the generation a file holds, which may never be lower than
 * after the previous kill. The directory is kept between kills, so each child carries on from what
 * the earlier ones left on disk.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Log.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "tests/game/persistence/TestComponents.h"
#include "tests/support/KilledChild.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Persistence {
namespace {

// Objects per type, used by the child to fill its lists and by CheckFile as the exact size of a
// file that is not empty.
constexpr int kObjects = 40;
constexpr int kKills = 200;
// The two kinds of write: synchronous (a manual type on SaveAll) and asynchronous (an auto-save type).
constexpr PersistenceType kTypes[] = {PersistenceType::Test, PersistenceType::WorldObject};

std::unique_ptr<LocalPersistenceStorageService> MakeStorage(const std::filesystem::path& dir, Engine::ThreadPool* pool) {
    auto storage = std::make_unique<LocalPersistenceStorageService>(
        Testing::TestData(), dir, PersistentObjectJsonConverter::Modules{Testing::TestRegistry()}, pool);
    // Postfix and ending lead to names such as save_levels_1_WorldObject.json, which the test puts
    // together by hand, so the two places must change together.
    storage->SetFileNamePostfix("_levels");
    storage->SetFileNameEnding("_1");
    return storage;
}

// The child: every round sets one new generation on all objects, then saves; it runs until killed.
// It reports after its first round, which the synchronous type has on disk by then.
[[noreturn]] void RunChild(const std::filesystem::path& dir, const std::function<void()>& started) {
    Engine::Log::SetEnabled(false);
    Engine::ThreadPool pool(1);
    Engine::PlayerLoop loop;
    Engine::PlayerLoop::SetCurrent(&loop);
    auto storage = MakeStorage(dir, &pool);
    storage->Init();
    std::vector<std::shared_ptr<TutorialPersistentComponent>> components[2];
    int generation = 0;
    for (int t = 0; t < 2; ++t)
        for (int n = 0; n < kObjects; ++n) {
            const auto id = PersistenceId::CreateWithGuidString(Testing::GuidText(n + 1), kTypes[t]);
            auto object = storage->Get(id);
            // Objects already loaded from disk are used again; those not found are created, which
            // is all 80 when nothing has been saved yet.
            if (!object) {
                object = std::make_shared<PersistentObject>(id);
                storage->Add(object);
            }
            components[t].push_back(object->GetOrAdd<TutorialPersistentComponent>());
            // Continues from the highest Step on disk: with 7 in one file and 9 in the other, the
            // first round writes 10. Restarting from 0 would fail the parent's check that
            // generations never fall.
            generation = std::max(generation, components[t].back()->Step);
        }
    // Limits the life of a child that nobody kills, for instance when the parent has stopped at a
    // failed assertion.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        ++generation;
        for (auto& list : components)
            for (auto& component : list) {
                // Both members get the same number, so a file put together from two rounds shows
                // up as a mismatch in CheckFile.
                component->Step = generation;
                component->Progress = generation;
            }
        storage->SaveAll();
        // One component asks on behalf of its whole type, because all objects of a type share a
        // single file.
        components[1][0]->ForceSave();
        loop.Step(0.02f);
        // Comes after SaveAll, so the parent cannot start its delay before the synchronous file
        // has been written.
        started();
    }
    // Leaves without running exit handlers or flushing stdio buffers, both of which a forked
    // process inherits from the parent.
    _exit(0);
}

// A file that cannot be opened gives an empty text, which CheckFile then reports as not being a
// JSON array.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The generation the file holds: every object must carry the same one (-1: not yet saved).
int CheckFile(const std::filesystem::path& path, std::string& error) {
    const std::string text = ReadText(path);
    // The last argument turns parse exceptions off: cut-off text gives a discarded value, which is
    // no array and so ends in the error below.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        error = path.filename().string() + " is not a JSON array: " + text.substr(0, 80);
        return -2;
    }
    // Children write generations from 1 upwards, so -1 passes only until a save has been seen; an
    // emptied file later on fails the test.
    if (json.empty())
        return -1;
    if (json.size() != kObjects) {
        error = path.filename().string() + " holds " + std::to_string(json.size()) + " objects";
        return -2;
    }
    const int generation = json[0]["C"][0]["C"]["Step"].get<int>();
    for (const auto& object : json) {
        const auto& members = object["C"][0]["C"];
        if (members["Step"] != generation || members["Progress"] != generation) {
            error = path.filename().string() + " mixes generations: " + members.dump() + " with " +
                    std::to_string(generation);
            return -2;
        }
    }
    return generation;
}

TEST(SaveCrash, AKilledWriterLeavesEveryMainFileWholeAndOfOneSave) {
    Tarnvale::Testing::TempDir dir;
    {
        Engine::PlayerLoop loop;
        auto storage = MakeStorage(dir.Path(), nullptr);
        storage->Init();
    }
    // The fixed seed repeats the same delays in every run, though where each one falls within a
    // save still varies.
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> delayUs(200, 30000);
    int last[2] = {-1, -1};
    int changedFiles = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        ::Tarnvale::Testing::KilledChild child([&](const std::function<void()>& started) { RunChild(dir.Path(), started); });
        ASSERT_TRUE(child.Forked());
        ASSERT_TRUE(child.WaitUntilStarted()) << "after kill " << kill << ": the child never saved";
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ASSERT_TRUE(child.Kill()) << "after kill " << kill << ": the child ended on its own";

        for (int t = 0; t < 2; ++t) {
            const auto path = dir / ("save_levels_1_" + PersistenceTypeName(kTypes[t]) + ".json");
            std::string error;
            const int generation = CheckFile(path, error);
            ASSERT_NE(generation, -2) << "after kill " << kill << ": " << error;
            // An equal generation is allowed, since the asynchronous file may not have been
            // replaced before the kill: after 12, both 12 and 15 pass, and 11 fails.
            ASSERT_GE(generation, last[t]) << "after kill " << kill << ": an older save replaced a newer one";
            changedFiles += generation != last[t] ? 1 : 0;
            last[t] = generation;
        }
    }
    // Even the last kill, which no further child follows, may not leave a file with another
    // extension behind.
    for (const auto& file : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(file.path().extension(), ".json") << file.path();
    // Each child saves a round before its kill is timed, so the synchronous file moves on every kill.
    EXPECT_GE(changedFiles, kKills) << "the children should have saved between kills";
}

} // namespace
} // namespace Tarnvale::Persistence
