/*
 * Checks a service that loads one JSON file asynchronously and then hands out its records by id as
 * typed structs. The fixture writes the file into a temporary folder, starts the load and steps a
 * private player loop by hand, so timeouts run on simulated time while the read itself runs on
 * another thread. A FIFO in place of the file gives a read that never ends, for the timeout and
 * cancellation tests. Lookups, the timestamp text and error messages are checked after the load,
 * and integer conversion is checked without the service. The record structs show which members
 * come from the JSON and which keep their defaults.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/StreamingAssets.h"
#include "game/core/services/configs/ConfigJson.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/RemoteConfigsService.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale::Core;
using Engine::PlayerLoop;

namespace {
// NOTE: under ctest SourceDir() from tests/support can fall back to the working directory (the
// test environment list is split by CMake), so use the repository root compiled into this program.
std::filesystem::path RepoConfigsContent() { return Tarnvale::Testing::SourceDir() / "content"; }
} // namespace

namespace ConfigTestRecords {

// The initial values matter: a member missing from the JSON keeps them, as the first price in
// ValidConfigs keeps its Chance of 1.0.
struct RewardAmountConfig {
    std::string Name;
    int Amount = 0;
    float Chance = 1.0f;
    bool OneTimePurchase = false;
};
// Kept in the namespace of its record so that argument-dependent lookup finds it from templates in
// headers included earlier. The other overloads rely on the same rule.
void FromConfigJson(const nlohmann::json& json, RewardAmountConfig& config) {
    ConfigJson::Read(json, "Name", config.Name);
    ConfigJson::Read(json, "Amount", config.Amount);
    ConfigJson::Read(json, "Chance", config.Chance);
    ConfigJson::Read(json, "OneTimePurchase", config.OneTimePurchase);
}

// The default MaxLevel of 5 differs from the 3 in ValidConfigs, so a test can tell a default
// record from a loaded one.
struct UpgradeConfig {
    int MaxLevel = 5;
    std::vector<RewardAmountConfig> Prices;
};
void FromConfigJson(const nlohmann::json& json, UpgradeConfig& config) {
    ConfigJson::Read(json, "MaxLevel", config.MaxLevel);
    ConfigJson::Read(json, "Prices", config.Prices);
}

// Shares just MaxLevel with UpgradeConfig, so one JSON record can be read as both types.
struct WeaponUpgradeConfig {
    int MaxLevel = 1;
    float DamageMultiplier = 1.5f;
    std::string WeaponId = "Axe";
};
void FromConfigJson(const nlohmann::json& json, WeaponUpgradeConfig& config) {
    ConfigJson::Read(json, "MaxLevel", config.MaxLevel);
    ConfigJson::Read(json, "DamageMultiplier", config.DamageMultiplier);
    ConfigJson::Read(json, "WeaponId", config.WeaponId);
}

} // namespace ConfigTestRecords

using namespace ConfigTestRecords;

namespace {

// Upgrade_Axe carries a member that neither struct knows, which must be ignored. In Broken_Price
// the first price lacks an Amount, which is allowed, while the second has text where an integer
// belongs.
const char* ValidConfigs = R"({
  "Timestamp": "2026-01-01T10:00:00",
  "Upgrade_Axe": {
    "MaxLevel": 3,
    "Prices": [{"Name": "Wood", "Amount": 10}, {"Name": "Coins", "Amount": 25, "Chance": 0.5}],
    "NotAMemberOfEitherType": {"deep": [1, 2]}
  },
  "Broken_Price": {"Prices": [{"Name": "Wood"}, {"Name": "Coins", "Amount": "many"}]}
})";

// Owns the folder, the loop, the service and the running task. _loop is declared before _service
// because the service's assets object holds a raw pointer to it, so the loop has to outlive it.
class RemoteConfigsTest : public testing::Test {
protected:
    // Makes _loop the current loop for the test and keeps the one it replaces, which the
    // destructor puts back.
    RemoteConfigsTest() { _previous = PlayerLoop::SetCurrent(&_loop); }
    ~RemoteConfigsTest() override {
        // Has to happen in the destructor body, while _dir and the FIFO in it still exist.
        ReleaseFifo();
        PlayerLoop::SetCurrent(_previous);
    }

    void WriteConfigs(const std::string& text) { std::ofstream(_dir / "Configs.json") << text; }
    void MakeHangingConfigs() {
        // Opening a FIFO for reading blocks until some writer opens it, so the load hangs. If
        // mkfifo fails, ASSERT returns before _fifo is set and there is nothing to release.
        ASSERT_EQ(::mkfifo((_dir / "Configs.json").c_str(), 0600), 0);
        _fifo = true;
    }
    /// Lets an abandoned read of the FIFO finish so the thread pool can shut down.
    void ReleaseFifo() {
        if (!_fifo)
            return;
        // Retries for about one second, 1000 times 1 ms, because the reading thread may not have
        // reached its open call yet.
        for (int i = 0; i < 1000; ++i) {
            // With O_NONBLOCK this open fails at once while no reader is there, where a plain open
            // would block the test. Once it succeeds, closing the descriptor gives the reader an
            // end of file.
            int writer = ::open((_dir / "Configs.json").c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
                break;
            }
            usleep(1000);
        }
        _fifo = false;
    }

    /// Runs InitializeAsync, stepping 0.5 s frames until it ends; the frames it took.
    int Load(Engine::CancellationToken ct = {}) {
        // A fault stays in _task: callers use GetResult to rethrow it or Status to inspect it.
        _task = _service.InitializeAsync(ct);
        int frames = 0;
        // The limit of 400 frames stops a load that never completes from hanging the test run; the
        // check after the loop then reports it.
        while (!_task.IsCompleted() && frames < 400) {
            _loop.Step(0.5f);
            ++frames;
            // Gives the reading thread real time to work, since stepping the loop advances
            // simulated time only.
            if (!_task.IsCompleted())
                usleep(500);
        }
        EXPECT_TRUE(_task.IsCompleted());
        return frames;
    }

    Tarnvale::Testing::TempDir _dir;
    PlayerLoop _loop;
    PlayerLoop* _previous = nullptr;
    RemoteConfigsService _service{std::make_shared<Engine::StreamingAssets>(_dir.Path(), &_loop)};
    Engine::Task<> _task;
    bool _fifo = false;
};

} // namespace

struct LookupCase {
    std::string name;
    std::string id;
    bool found;
};

class ConfigLookup : public RemoteConfigsTest, public testing::WithParamInterface<LookupCase> {};

// Ids match exactly, including case. On a miss TryGet returns false and resets the output, while
// Get throws and names the id.
TEST_P(ConfigLookup, TryGetAndGetAgree) {
    WriteConfigs(ValidConfigs);
    Load();
    _task.GetResult();
    UpgradeConfig config;
    // 99 is neither the default 5 nor the 3 in the file, so it shows whether TryGet wrote to the
    // record at all.
    config.MaxLevel = 99;
    EXPECT_EQ(_service.TryGet(GetParam().id, config), GetParam().found);
    if (GetParam().found) {
        EXPECT_EQ(ConfigsServiceExtension::Get<UpgradeConfig>(_service, GetParam().id).MaxLevel, 3);
        return;
    }
    EXPECT_EQ(config.MaxLevel, 5) << "a miss leaves a default record";
    try {
        ConfigsServiceExtension::Get<UpgradeConfig>(_service, GetParam().id);
        FAIL();
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), ("Can not resolve ID = " + GetParam().id).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ConfigLookup,
                         testing::Values(LookupCase{"exact", "Upgrade_Axe", true},
                                         LookupCase{"other_case", "upgrade_axe", false},
                                         LookupCase{"absent", "Upgrade_Saw", false},
                                         LookupCase{"empty", "", false}),
                         [](const auto& info) { return info.param.name; });

// Chance 0.5 and multiplier 1.5 are exact in binary, so plain equality is enough here.
TEST_F(RemoteConfigsTest, OneIdReadsAsTwoTypesAndEachReadIsFresh) {
    WriteConfigs(ValidConfigs);
    Load();
    auto upgrade = ConfigsServiceExtension::Get<UpgradeConfig>(_service, "Upgrade_Axe");
    ASSERT_EQ(upgrade.Prices.size(), 2u);
    EXPECT_EQ(upgrade.Prices[1].Name, "Coins");
    EXPECT_EQ(upgrade.Prices[1].Amount, 25);
    EXPECT_EQ(upgrade.Prices[1].Chance, 0.5f);
    EXPECT_EQ(upgrade.Prices[0].Chance, 1.0f) << "a missing member keeps the constructor default";

    auto weapon = ConfigsServiceExtension::Get<WeaponUpgradeConfig>(_service, "Upgrade_Axe");
    EXPECT_EQ(weapon.MaxLevel, 3);
    EXPECT_EQ(weapon.DamageMultiplier, 1.5f);
    EXPECT_EQ(weapon.WeaponId, "Axe");

    // Changes the caller's copy; the next Get must still see both prices, so a record must not be
    // shared between reads.
    upgrade.Prices.clear();
    EXPECT_EQ(ConfigsServiceExtension::Get<UpgradeConfig>(_service, "Upgrade_Axe").Prices.size(), 2u);
}

// The error has to lead to the bad value: the id, the record type, the path with a zero-based
// index, and what was expected there.
TEST_F(RemoteConfigsTest, RecordThatDoesNotFitTheTypeNamesIdTypeAndMember) {
    WriteConfigs(ValidConfigs);
    Load();
    try {
        ConfigsServiceExtension::Get<UpgradeConfig>(_service, "Broken_Price");
        FAIL();
    } catch (const Engine::FormatException& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("\"Broken_Price\""), std::string::npos) << message;
        EXPECT_NE(message.find("UpgradeConfig"), std::string::npos) << message;
        EXPECT_NE(message.find("Prices[1].Amount"), std::string::npos) << message;
        EXPECT_NE(message.find("expected an integer"), std::string::npos) << message;
    }
}

struct TimestampCase {
    std::string name;
    std::string file;
    std::string expected;
};

class ConfigsTimestamp : public RemoteConfigsTest, public testing::WithParamInterface<TimestampCase> {};

// The timestamp is not parsed as a date. Text is returned as it is, other JSON values as compact
// JSON, and a missing member gives an empty text, which differs from the "Not loaded yet" reported
// before a load.
TEST_P(ConfigsTimestamp, IsTheTextOfTheMember) {
    WriteConfigs(GetParam().file);
    EXPECT_EQ(_service.ConfigsTimestamp(), "Not loaded yet");
    Load();
    _task.GetResult();
    EXPECT_EQ(_service.ConfigsTimestamp(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConfigsTimestamp,
                         testing::Values(TimestampCase{"text", R"({"Timestamp": "v42"})", "v42"},
                                         TimestampCase{"missing", R"({"A": {}})", ""},
                                         TimestampCase{"number", R"({"Timestamp": 17})", "17"},
                                         TimestampCase{"object", R"({"Timestamp": {"v": 1}})", R"({"v":1})"}),
                         [](const auto& info) { return info.param.name; });

// The file field doubles as a switch: an empty text writes no file, and "fifo" makes a pipe
// instead of writing that word.
struct FailureCase {
    std::string name;
    std::string file; // "" for no file, "fifo" for a read that never completes
    std::string expectedInMessage;
};

class ConfigsLoadFailure : public RemoteConfigsTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ConfigsLoadFailure, EndsWithAClearErrorAndLeavesTheServiceUnloaded) {
    if (GetParam().file == "fifo")
        MakeHangingConfigs();
    else if (!GetParam().file.empty())
        WriteConfigs(GetParam().file);
    int frames = Load();
    // ASSERT makes sure the task has faulted, so the GetResult below throws and the catch block is
    // reached.
    ASSERT_EQ(_task.Status(), Engine::TaskStatus::Faulted);
    try {
        _task.GetResult();
    } catch (const Engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Configs.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().expectedInMessage), std::string::npos) << e.what();
    }
    // The frame count is checked for this row alone, because there the simulated clock ends the
    // load: 20 frames of 0.5 s make 10 s. In the other rows it depends on how fast the reading
    // thread is.
    if (GetParam().file == "fifo") {
        EXPECT_EQ(frames, 20) << "10 s of 0.5 s frames";
    }
    EXPECT_EQ(_service.ConfigsTimestamp(), "Not loaded yet");
    EXPECT_FALSE(_service.IsLoaded());
    UpgradeConfig config;
    // Asking an unloaded service is an error, not a miss, so TryGet throws instead of returning
    // false.
    EXPECT_THROW(_service.TryGet("Upgrade_Axe", config), Engine::InvalidOperationException);
}

// The array row is valid JSON and fails on its shape, so it needs a different message from the two
// rows that do not parse.
INSTANTIATE_TEST_SUITE_P(Rows, ConfigsLoadFailure,
                         testing::Values(FailureCase{"not_json", "<html>502</html>", "not valid JSON"},
                                         FailureCase{"truncated", R"({"A": {"B": 1)", "not valid JSON"},
                                         FailureCase{"array", "[1, 2]", "expected one JSON object"},
                                         FailureCase{"missing_file", "", "does not exist"},
                                         FailureCase{"timeout", "fifo", "timed out"}),
                         [](const auto& info) { return info.param.name; });

// One simulated second passes in all, far from the 10 s timeout, so the end can come from the
// token alone. It has to show as Canceled, not as Faulted.
TEST_F(RemoteConfigsTest, CancellationEndsTheLoadWithoutLoading) {
    MakeHangingConfigs();
    Engine::CancellationTokenSource cts;
    _task = _service.InitializeAsync(cts.Token());
    _loop.Step(0.5f);
    cts.Cancel();
    _loop.Step(0.5f);
    ASSERT_TRUE(_task.IsCompleted());
    EXPECT_EQ(_task.Status(), Engine::TaskStatus::Canceled);
    EXPECT_FALSE(_service.IsLoaded());
}

TEST_F(RemoteConfigsTest, ShippedConfigsLoad) {
    auto shipped = RepoConfigsContent() / "StreamingAssets";
    if (!std::filesystem::exists(shipped / "Configs.json"))
        GTEST_SKIP() << "no shipped Configs.json yet";
    RemoteConfigsService service(std::make_shared<Engine::StreamingAssets>(shipped, &_loop));
    // Load() drives the fixture's own _service, so this service over the shipped folder needs its
    // own loop of frames.
    _task = service.InitializeAsync({});
    for (int i = 0; i < 400 && !_task.IsCompleted(); ++i) {
        _loop.Step(0.5f);
        usleep(500);
    }
    // Rethrows a load error, which puts its message in the test output.
    _task.GetResult();
    EXPECT_TRUE(service.IsLoaded());
}

// expected is wider than int so that a row could state a number beyond the int range.
struct MemberCase {
    std::string name;
    std::string json;
    std::optional<long long> expected; // nothing: refused
};

class ConfigIntegerMember : public testing::TestWithParam<MemberCase> {};

// The starting value -77 is expected by no row, so it shows whether a refused read touched the
// target.
TEST_P(ConfigIntegerMember, ReadsOnlyWholeNumbersInRange) {
    auto json = nlohmann::json::parse(GetParam().json);
    int value = -77;
    if (!GetParam().expected) {
        EXPECT_THROW(ConfigJson::ReadValue(json, value), Engine::FormatException);
        EXPECT_EQ(value, -77) << "a refused value leaves the member alone";
        return;
    }
    ConfigJson::ReadValue(json, value);
    EXPECT_EQ(value, *GetParam().expected);
}

// A float is accepted when it is whole, so 3.0 gives 3 and 3.5 is refused. The limits are exact:
// -2147483648 is INT_MIN and passes, 2147483648 is INT_MAX + 1 and is refused. 1e300 has to be
// caught before any cast, because converting a float outside the int range is undefined in C++.
INSTANTIATE_TEST_SUITE_P(Rows, ConfigIntegerMember,
                         testing::Values(MemberCase{"integer", "42", 42}, MemberCase{"whole_float", "3.0", 3},
                                         MemberCase{"negative", "-2147483648", -2147483648LL},
                                         MemberCase{"fraction", "3.5", std::nullopt},
                                         MemberCase{"too_big", "2147483648", std::nullopt},
                                         MemberCase{"too_big_float", "1e300", std::nullopt},
                                         MemberCase{"text", "\"5\"", std::nullopt},
                                         MemberCase{"boolean", "true", std::nullopt}),
                         [](const auto& info) { return info.param.name; });
