/*
 * Checks a preferences service that sits on top of the engine's key-value store. The tests write
 * through one side and read through the other: values put straight into the store are read by the
 * service, and values written by the service are read back by a second store opened on the same
 * file. That second store shows what reached the disk rather than what is still in memory. A
 * failed save must be logged without losing the value for the current run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/platform/PlayerPrefs.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Engine::PlayerPrefs;
using Tarnvale::Core::EnginePrefsService;

namespace {

// The member order matters: _store opens a path inside _dir, and _prefs is built from _store.
// Tests can reach the same store through both _store and _prefs.
class EnginePrefsServiceTest : public testing::Test {
protected:
    std::filesystem::path File() const { return _dir / "prefs.json"; }
    /// What the next run of the app would read from disk.
    PlayerPrefs NextRun() const { return PlayerPrefs(File()); }

    Tarnvale::Testing::TempDir _dir;
    std::shared_ptr<PlayerPrefs> _store = std::make_shared<PlayerPrefs>(File());
    EnginePrefsService _prefs{_store};
};

struct StoredCase {
    std::string name;
    std::function<void(PlayerPrefs&)> store; // what the engine store holds under "K"
    bool boolDefault;
    bool expectedBool;
    std::int64_t longDefault;
    std::int64_t expectedLong;
};

class PrefsMapping : public EnginePrefsServiceTest, public testing::WithParamInterface<StoredCase> {};

} // namespace

// The row writes to the engine store directly, so the reads have to cope with types that the
// service's own setters would not have chosen.
TEST_P(PrefsMapping, BoolAndLongReadTheEngineStore) {
    GetParam().store(*_store);
    EXPECT_EQ(_prefs.GetBool("K", GetParam().boolDefault), GetParam().expectedBool);
    EXPECT_EQ(_prefs.GetLong("K", GetParam().longDefault), GetParam().expectedLong);
}

// A bool is true for an integer above zero, and text reads as false instead of giving the default.
// In each row but "absent" the bool default is the opposite of the expected result, so returning
// the default cannot pass. A long is read from text that is a number as a whole and fits 64 bits:
// "12abc" and INT64_MAX + 1 give the default 7, and so does a stored int.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrefsMapping,
    testing::Values(
        StoredCase{"absent", [](PlayerPrefs&) {}, true, true, 7, 7},
        StoredCase{"int_two_is_true", [](PlayerPrefs& p) { p.SetInt("K", 2); }, false, true, 7, 7},
        StoredCase{"int_one_is_true", [](PlayerPrefs& p) { p.SetInt("K", 1); }, false, true, 7, 7},
        StoredCase{"int_zero_is_false", [](PlayerPrefs& p) { p.SetInt("K", 0); }, true, false, 7, 7},
        StoredCase{"int_minus_one_is_false", [](PlayerPrefs& p) { p.SetInt("K", -1); }, true, false, 7, 7},
        StoredCase{"long_text", [](PlayerPrefs& p) { p.SetString("K", "-9223372036854775808"); }, true, false, 7,
                   INT64_MIN},
        StoredCase{"non_numeric_text", [](PlayerPrefs& p) { p.SetString("K", "12abc"); }, true, false, 7, 7},
        StoredCase{"empty_text", [](PlayerPrefs& p) { p.SetString("K", ""); }, true, false, 7, 7},
        StoredCase{"long_overflow", [](PlayerPrefs& p) { p.SetString("K", "9223372036854775808"); }, true, false, 7,
                   7}),
    [](const auto& info) { return info.param.name; });

// Nothing here asks for a save, so each setter has to write the file itself. A bool is kept as int
// 0, and a long as text because it can exceed an int.
TEST_F(EnginePrefsServiceTest, EveryWriteIsOnDiskAtOnceInTheEngineTypes) {
    _prefs.SetBool("Vibro", false);
    _prefs.SetLong("AppInstallTimestamp", 1767225600123LL);
    _prefs.SetInt("SessionCount", 3);
    _prefs.SetFloat("Volume", 0.25f);
    _prefs.SetString("Name", "camp");

    PlayerPrefs disk = NextRun();
    // The default of -5 tells a stored 0 from a missing key.
    EXPECT_EQ(disk.GetInt("Vibro", -5), 0);
    EXPECT_EQ(disk.GetString("AppInstallTimestamp"), "1767225600123");
    EXPECT_EQ(disk.GetInt("SessionCount"), 3);
    EXPECT_EQ(disk.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(disk.GetString("Name"), "camp");

    _prefs.DeleteKey("Name");
    EXPECT_FALSE(NextRun().HasKey("Name"));
}

TEST_F(EnginePrefsServiceTest, AbsentKeysReadAsTheGivenDefaults) {
    EXPECT_EQ(_prefs.GetString("None"), "");
    EXPECT_EQ(_prefs.GetString("None", "dflt"), "dflt");
    EXPECT_EQ(_prefs.GetInt("None", 4), 4);
    EXPECT_EQ(_prefs.GetFloat("None", 1.5f), 1.5f);
    // Checked last to show that reading with a default does not create the key.
    EXPECT_FALSE(_prefs.HasKey("None"));
}

// Builds its own store instead of using the fixture, because the folder must be in place before
// the store opens the path.
TEST(EnginePrefsService, AFailedSaveIsLoggedAndTheValueStaysReadable) {
    Tarnvale::Testing::TempDir dir;
    std::filesystem::create_directories(dir / "prefs.json"); // a folder where the file should go
    EnginePrefsService prefs(std::make_shared<PlayerPrefs>(dir / "prefs.json"));
    Tarnvale::Testing::LogCapture log;
    prefs.SetInt("SessionCount", 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Player preferences were not saved"));
    EXPECT_EQ(prefs.GetInt("SessionCount", 0), 4);
    // A failed save must not leave its temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}
