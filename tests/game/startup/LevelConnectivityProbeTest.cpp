#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/BuildSettings.h"
#include "game/player/PlayerFlow.h"
#include "game/services/analytics/ConnectionHelper.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Services::Analytics::ConnectionHelper;

/// The shipped game with a probe address that is no https:// one, given as a build sets it through
/// the environment. The address carries a key, as a real one might: it must show in no log line.
class LevelConnectivityProbeTest : public ::testing::Test {
protected:
    static constexpr const char* kHost = "probe.tarnvale.test";
    static constexpr const char* kAddress = "http://probe.tarnvale.test/ping?key=k3y";

    void SetUp() override { ::setenv(_variable.c_str(), kAddress, 1); }
    void TearDown() override { ::unsetenv(_variable.c_str()); }

    const std::string _variable = Engine::BuildSettings::EnvironmentName(ConnectionHelper::UrlSetting);
};

TEST_F(LevelConnectivityProbeTest, AnAddressThatIsNoHttpsOneIsLoggedByItsSettingAndLevel1RunsOffline) {
    LogCapture log;
    TempDir data;
    StartupHarness run(data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.Startup().IsCompleted()) << "the start-up goes on";
    ASSERT_EQ(run.SceneName(), "Level_1");

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ConnectivityProbeUrl is not an https:// address"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(kHost), std::string::npos) << "a log line shows the address: " << line.text;

    // The level plays on: its player comes, and the adverts' first funnel event reads offline.
    Engine::DiContainer& level = *run.LevelContainer();
    ASSERT_TRUE(run.RunUntil(
        [&] { return level.Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>(); },
        600));
    nlohmann::json available;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            for (const auto& event : run.Events())
                if (event.Name == "video_ads_available")
                    available = event.Parameters;
            return !available.is_null();
        },
        600))
        << "the loaded advert is reported";
    EXPECT_EQ(available.at("connection"), 0) << "the probe answers offline";
    run.Step(120);
    EXPECT_EQ(run.SceneName(), "Level_1");
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Start-up failed"));
    run.Application().RaisePause(true);
    run.Application().RaiseQuit();
}

} // namespace
} // namespace Tarnvale::Testing
