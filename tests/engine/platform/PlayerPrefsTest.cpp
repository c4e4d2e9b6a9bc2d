/*
 * Checks that preferences survive a restart, a damaged file and a process killed in the middle of
 * a save. Setters change memory only, Save writes the file, and constructing another PlayerPrefs
 * on the same path stands for the next run. A file that cannot be used is moved to a numbered name
 * beside the original and logged, and the store starts empty. The last test kills real child
 * processes and relies on that log and on those files to detect a half-written save.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/support/KilledChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Engine::PlayerPrefs;
using Tarnvale::Testing::LogCapture;
using Tarnvale::Testing::TempDir;

namespace {

class PlayerPrefsTest : public testing::Test {
protected:
    std::filesystem::path File() const { return _dir / "prefs.json"; }
    // Binary mode keeps the bytes exactly as given, so the copy kept aside can be compared with
    // them.
    void WriteRaw(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    int BrokenFileCount() const {
        int count = 0;
        // Counts by the name's ".broken-" part, so it covers any number the store appends.
        for (const auto& entry : std::filesystem::directory_iterator(_dir.Path()))
            count += entry.path().filename().string().find(".broken-") != std::string::npos ? 1 : 0;
        return count;
    }

    TempDir _dir;
};

} // namespace

TEST_F(PlayerPrefsTest, SavedValuesOfEveryTypeAreReadByTheNextRun) {
    {
        PlayerPrefs prefs(File());
        prefs.SetInt("Count", -7);
        prefs.SetInt("Max", std::numeric_limits<int>::max());
        prefs.SetFloat("Volume", 0.1f);
        // Covers what JSON has to escape or carry unchanged: quotes, a line break and a non-ASCII
        // letter.
        prefs.SetString("Name", "Tärn \"quoted\"\n");
        prefs.Save();
    }
    PlayerPrefs next(File());
    EXPECT_EQ(next.GetInt("Count"), -7);
    EXPECT_EQ(next.GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(next.GetFloat("Volume"), 0.1f); // bit-exact
    EXPECT_EQ(next.GetString("Name"), "Tärn \"quoted\"\n");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
    PlayerPrefs prefs(File());
    prefs.SetInt("A", 1);
    prefs.Save();
    prefs.SetInt("A", 2);
    prefs.DeleteKey("A");
    EXPECT_FALSE(prefs.HasKey("A"));
    // Save ran when A was 1; neither the later 2 nor the deletion reached the file.
    EXPECT_EQ(PlayerPrefs(File()).GetInt("A"), 1);
}

TEST_F(PlayerPrefsTest, SettingAKeyReplacesItsTypeAndOtherTypesReadAsDefault) {
    PlayerPrefs prefs(File());
    prefs.SetString("K", "text");
    prefs.SetInt("K", 5);
    EXPECT_EQ(prefs.GetInt("K", 0), 5);
    EXPECT_EQ(prefs.GetString("K", "dflt"), "dflt");
    // There is no conversion between types: the stored int 5 is not read as 5.0, the caller's
    // default comes back.
    EXPECT_EQ(prefs.GetFloat("K", 2.5f), 2.5f);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("K"));
    EXPECT_EQ(prefs.GetInt("Absent", 42), 42);
}

struct BrokenCase {
    std::string name;
    std::string content;
};

class BrokenPrefsFile : public PlayerPrefsTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPrefsFile, IsKeptAsideLoggedAndPrefsStartEmpty) {
    WriteRaw(GetParam().content);
    // Must exist before the PlayerPrefs, because the constructor loads the file and logs the
    // error.
    LogCapture log;
    PlayerPrefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("A"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "prefs.json.broken-1"));
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(BrokenFileCount(), 1);
    std::ifstream aside(File().string() + ".broken-1");
    // The damaged content is kept byte for byte, so it can still be examined or recovered by hand.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), GetParam().content);

    prefs.SetInt("A", 1); // the store works on
    prefs.Save();
    EXPECT_EQ(PlayerPrefs(File()).GetInt("A"), 1);
}

// Valid JSON can still be unusable: 4294967296 is 2^32 and exceeds the int maximum of 2147483647,
// and 1e39 exceeds the float maximum of about 3.4e38. One bad value makes the whole file count as
// broken.
INSTANTIATE_TEST_SUITE_P(Rows, BrokenPrefsFile,
                         testing::Values(BrokenCase{"truncated", R"({"Int": {"A": 1)"},
                                         BrokenCase{"empty", ""},
                                         BrokenCase{"not_an_object", "[1,2]"},
                                         BrokenCase{"int_of_wrong_type", R"({"Int": {"A": "x"}})"},
                                         BrokenCase{"int_out_of_range", R"({"Int": {"A": 4294967296}})"},
                                         BrokenCase{"float_out_of_range", R"({"Float": {"A": 1e39}})"},
                                         BrokenCase{"section_not_object", R"({"String": 3})"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerPrefsTest, SecondBrokenFileDoesNotOverwriteTheFirstKeptAside) {
    WriteRaw("{bad");
    PlayerPrefs first(File());
    // The first load moved its file away, so this creates a new one. Its copy needs a different
    // number, or it would replace the first.
    WriteRaw("{worse");
    PlayerPrefs second(File());
    EXPECT_EQ(BrokenFileCount(), 2);
}

TEST_F(PlayerPrefsTest, SaveIntoAMissingFolderCreatesIt) {
    PlayerPrefs prefs(_dir / "a" / "b" / "prefs.json");
    prefs.SetInt("A", 3);
    prefs.Save();
    EXPECT_EQ(PlayerPrefs(_dir / "a" / "b" / "prefs.json").GetInt("A"), 3);
    // A finished save leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(Engine::AtomicFile::TempPathFor(_dir / "a" / "b" / "prefs.json")));
}

// A child process saves in a loop; each save writes every key with one generation number and a
// long text, so a torn write would show as mixed generations or a file that does not parse.
TEST_F(PlayerPrefsTest, SurvivesAKillAtAnyMomentOfASave) {
    constexpr int Keys = 40;
    constexpr int Kills = 50;
    // The fixed seed gives the same sequence of delays in every run.
    std::mt19937 random(12345);
    int lastGeneration = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        Tarnvale::Testing::KilledChild child([&](const std::function<void()>& started) {
            try {
                PlayerPrefs prefs(File());
                // Continues from the number on disk, so generations keep rising across the killed
                // children and the parent can notice a step back.
                int generation = prefs.GetInt("Generation", 0);
                // 40 keys with 4096 characters each make a file of over 160 kB, which lengthens
                // the write and gives the kill a better chance to land inside it.
                const std::string filler(4096, 'x');
                for (;;) {
                    ++generation;
                    for (int k = 0; k < Keys; ++k)
                        prefs.SetString("Key" + std::to_string(k), std::to_string(generation) + filler);
                    prefs.SetInt("Generation", generation);
                    prefs.Save();
                    // Signalled after a completed save, so the parent kills only once a full file
                    // has been written.
                    started();
                }
            } catch (...) {
            }
            ::_exit(1);
        });
        ASSERT_TRUE(child.Forked());
        ASSERT_TRUE(child.WaitUntilStarted()) << "kill " << kill << ": the child never saved";
        // A random delay of 0.5 to 20 ms spreads the kills over different points of the save loop.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(random)));
        ASSERT_TRUE(child.Kill()) << "kill " << kill << ": the child ended on its own";

        LogCapture log;
        PlayerPrefs prefs(File());
        // Loading a torn file would log an error, so any line captured here means the kill damaged
        // the file.
        ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines().front().text;
        int generation = prefs.GetInt("Generation", 0);
        ASSERT_GE(generation, lastGeneration) << "kill " << kill << " went back to older content";
        for (int k = 0; generation > 0 && k < Keys; ++k) {
            std::string value = prefs.GetString("Key" + std::to_string(k));
            // The digits before the first 'x' are the generation: "12xxx..." gives "12". Every key
            // must agree with the stored number, or the file mixes two saves.
            ASSERT_EQ(value.substr(0, value.find('x')), std::to_string(generation)) << "kill " << kill;
        }
        lastGeneration = generation;
    }
    EXPECT_EQ(BrokenFileCount(), 0);
    EXPECT_GT(lastGeneration, 0);
}
