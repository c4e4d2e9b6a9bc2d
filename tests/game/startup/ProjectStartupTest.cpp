#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/di/IInstaller.h"
#include "engine/platform/IStreamingAssets.h"
#include "game/shop/liveops/LiveopsSessionCounter.h"
#include "game/core/services/configs/RemoteConfigsService.h"
#include "game/startup/project/ProjectConfigInstaller.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/SocialStandIn.h"
#include "engine/sdk/MobileAnalyticsStandIn.h"
#include "game/services/consent/IOskeleService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using Startup::ProjectStartup;

// Lets a test pass bindings as a lambda where the start-up expects an installer object.
class LambdaInstaller : public Engine::IInstaller {
public:
    explicit LambdaInstaller(std::function<void(Engine::DiContainer&)> install) : _install(std::move(install)) {}
    void InstallBindings(Engine::DiContainer& container) override { _install(container); }

private:
    std::function<void(Engine::DiContainer&)> _install;
};

/// Consent and identity as the start-up sees them, noting what was ready when consent began.
class RecordingOskeleService : public Services::Consent::IOskeleService {
public:
    using Inject = Engine::Inject<Standins::StandinCallLog, Core::RemoteConfigsService, Startup::LoadingScreen>;
    // The parameters follow the order of the types in Inject, so a change to one list needs the
    // same change in the other.
    RecordingOskeleService(std::shared_ptr<Standins::StandinCallLog> log, std::shared_ptr<Core::RemoteConfigsService> configs,
                           std::shared_ptr<Startup::LoadingScreen> screen)
        : _log(std::move(log)), _configs(std::move(configs)), _screen(std::move(screen)) {}

    Engine::Task<> UserConsentManagerStartFlow(Engine::CancellationToken) override {
        _log->Record("Consent");
        // The state is sampled at the moment consent begins, because by the time a test can look,
        // the start-up has moved on and the answer would be lost.
        configsLoadedAtConsent = _configs->IsLoaded();
        screenShownAtConsent = _screen->IsShown();
        co_return;
    }
    Engine::Task<std::pair<bool, std::string>> GetUserId() override {
        // Recorded before the possible throw, so a failed request still shows in the call log.
        _log->Record("GetUserId");
        // Since the body contains co_return, this is a coroutine and the exception goes to the
        // task's promise, as a failure in a real asynchronous request would.
        if (throwOnUserId)
            throw Engine::InvalidOperationException("identity service unreachable");
        co_return std::pair<bool, std::string>{true, "user-42"};
    }
    bool IsShouldShowPrivacyPolicySettings() override { return false; }
    void ShowCmpFromSettings() override {}
    void ShowGDPRFromSettings() override {}

    // Static because the container creates the service and the tests hold no pointer to it. The
    // first two start at the opposite of what a good run leaves, so a consent flow that never ran
    // fails the checks.
    static inline bool configsLoadedAtConsent = false;
    static inline bool screenShownAtConsent = true;
    static inline bool throwOnUserId = false;

private:
    std::shared_ptr<Standins::StandinCallLog> _log;
    std::shared_ptr<Core::RemoteConfigsService> _configs;
    std::shared_ptr<Startup::LoadingScreen> _screen;
};

// Replaces the consent binding by type, leaving the container to build the recorder with its log,
// configs and loading screen.
std::shared_ptr<Engine::IInstaller> RecordingOskele() {
    return std::make_shared<LambdaInstaller>(
        [](Engine::DiContainer& c) { c.Replace<Services::Consent::IOskeleService>().With<RecordingOskeleService>(); });
}

class FailingStreamingAssets : public Engine::IStreamingAssets {
public:
    Engine::Task<std::string> ReadTextAsync(std::string relativePath, double, Engine::CancellationToken, Progress) override {
        throw Engine::IOException(relativePath + ": unreadable");
        // Never reached, but without a co_return the function would be no coroutine and the
        // exception would leave the call directly instead of going through the task.
        co_return std::string();
    }
};

class ProjectStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static flags outlive the fixture, so a test that sets throwOnUserId would otherwise
        // change the ones that run after it.
        RecordingOskeleService::configsLoadedAtConsent = false;
        RecordingOskeleService::screenShownAtConsent = true;
        RecordingOskeleService::throwOnUserId = false;
    }
    // GoogleTest makes a new fixture for each test, so saves from one test are not seen by the
    // next. The harnesses are locals of the test body and are gone before this folder is.
    TempDir _data;
};

// GetUserId stands twice because a run asks for the id two times; the second entry is no slip.
const std::vector<std::string> kRunWideOrder = {
    "Consent", "GetUserId", "GetUserId",
};

// The level's stand-in services, in the order the level's start-up calls them.
const std::vector<std::string> kLevelOrder = {
    "WeaponOneTimeService.Init", "TurretsService.Init",
    "WeaponOneTimeService.RunAsync",
    "TurretsService.RunAsync",
};

TEST_F(ProjectStartupTest, AFreshInstallRunsEveryStepInOrderAndPlaysBaseLevelZero) {
    StartupHarness run(_data.Path());
    run.Start({RecordingOskele()});
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.Startup().IsCompleted());

    // Run-wide steps come first and the level's follow, seven entries in all. The whole log is
    // compared, so an extra, missing or swapped call fails the test.
    std::vector<std::string> expected = kRunWideOrder;
    expected.insert(expected.end(), kLevelOrder.begin(), kLevelOrder.end());
    EXPECT_EQ(run.Calls().Calls(), expected);
    EXPECT_TRUE(RecordingOskeleService::configsLoadedAtConsent) << "the configs are read before the consent flow";
    EXPECT_FALSE(RecordingOskeleService::screenShownAtConsent) << "the loading screen stays hidden until the first load";

    EXPECT_EQ(run.SceneName(), "Level_1");
    EXPECT_EQ(run.Levels().GetActiveLevelIndex(), 0);
    EXPECT_FALSE(run.Resolve<Startup::LoadingScreen>()->IsShown());
    EXPECT_EQ(run.EventNames(), (std::vector<std::string>{"app_start", "game_start", "load_level"}));
    // The last event is load_level, and its "name" parameter carries the level's index 0 as a
    // number, not the scene name.
    EXPECT_EQ(run.Events().back().Parameters.at("name").get<int>(), 0);
    auto analytics = run.Resolve<Engine::MobileAnalyticsStandIn>();
    ASSERT_TRUE(analytics->IsActivated());
    EXPECT_EQ(analytics->Config()->UserProfileId, "user-42");
    EXPECT_EQ(run.Resolve<Engine::AttributionStandIn>()->CustomerUserId(), "user-42");
    EXPECT_TRUE(run.Resolve<Engine::SocialStandIn>()->IsInitialized()) << "the run-wide tree starts the social bridge";
    EXPECT_TRUE(std::filesystem::exists(_data / "save_levels_1_WorldObject.json"));
}

TEST_F(ProjectStartupTest, EachRunCountsOneLiveopsSessionOnTheLoadedSharedStorageBeforeTheLevelRuns) {
    // Both passes share one data folder, and the first harness is destroyed before the second is
    // made, so the second can learn of the first session only from what was saved: the counts must
    // be 1, then 2.
    for (int session = 1; session <= 2; ++session) {
        StartupHarness run(_data.Path());
        run.Start({RecordingOskele()});
        // Counted from the run-wide tree before the first level runs, so the level's live-ops
        // service sees this session at its start.
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().IsLoading() || run.Startup().IsCompleted(); }));
        EXPECT_EQ(run.Resolve<Shop::Liveops::LiveopsSessionCounter>()->Sessions(), session);
        ASSERT_TRUE(run.RunUntilStarted());
        // Counted after the shared storage was read: a count taken before would be lost by the
        // read, and the next run would start from 1 again.
        EXPECT_EQ(run.Resolve<Shop::Liveops::LiveopsSessionCounter>()->Sessions(), session);
    }
}

TEST_F(ProjectStartupTest, AUserIdRequestThatThrowsCountsAsAFailedOneAndTheLevelStillLoads) {
    // Set before Start, since the request is made while the start-up runs.
    RecordingOskeleService::throwOnUserId = true;
    StartupHarness run(_data.Path());
    run.Start({RecordingOskele()});
    ASSERT_TRUE(run.RunUntilStarted());

    EXPECT_TRUE(run.Startup().IsCompleted());
    auto analytics = run.Resolve<Engine::MobileAnalyticsStandIn>();
    ASSERT_TRUE(analytics->IsActivated());
    // A failed request leaves the profile id empty, yet analytics is still activated and the level
    // still loads.
    EXPECT_EQ(analytics->Config()->UserProfileId, "");
    EXPECT_EQ(run.SceneName(), "Level_1");
}

TEST_F(ProjectStartupTest, UnreadableConfigsLeaveTheGameWithoutALevelAndTheLoadingScreenHidden) {
    // Made before the harness so that it is already listening when the start-up logs its error.
    LogCapture log;
    StartupHarness run(_data.Path());
    run.Start({}, std::make_shared<FailingStreamingAssets>());
    // This wait also succeeds for a start-up that failed, so the outcome has to be asked for
    // separately.
    ASSERT_TRUE(run.RunUntilStarted());

    EXPECT_TRUE(run.Startup().IsFailed());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Start-up failed"));
    // A few more steps give a wrongly continued start-up the chance to load a level or show the
    // screen before the checks.
    run.Step(5);
    EXPECT_EQ(run.SceneName(), "");
    EXPECT_FALSE(run.Resolve<Startup::LoadingScreen>()->IsShown());
    EXPECT_TRUE(run.Events().empty());
}

// The three records have different frame rates, so the resolved value tells which was bound: 30
// for a debug build, 60 for a release build, and 15 would mean the editor's.
TEST(ProjectConfigInstallerTest, BindsTheRecordOfTheBuildFlavourAndNeverTheEditorOne) {
    struct Row {
        const char* name;
        bool isDebugBuild;
        int expectedFps;
    };
    for (const Row& row : {Row{"debug", true, 30}, Row{"release", false, 60}}) {
        SCOPED_TRACE(row.name);
        Engine::Application application;
        application.SetIsDebugBuild(row.isDebugBuild);
        Engine::DiContainer container;
        // This shared_ptr points at the local application without owning it, so nothing tries to
        // delete a stack object. The application is declared before the container and therefore
        // outlives it.
        container.Bind<Engine::Application>().FromInstance(std::shared_ptr<Engine::Application>(
            std::shared_ptr<Engine::Application>(), &application));
        Startup::ProjectConfigInstaller installer;
        installer.SetConfigs(Startup::ProjectConfig(15, false, true), Startup::ProjectConfig(30, true, true),
                             Startup::ProjectConfig(60, true, false));
        installer.InstallBindings(container);
        EXPECT_EQ(container.Resolve<Startup::ProjectConfig>()->TargetFps(), row.expectedFps);
    }
}

// The fraction is multiplied by 100 and the second argument sets the decimals: 0.125 with 1 gives
// "12.5%". The invariant culture puts a space before the sign, which shows that the project's
// culture really differs.
TEST(ProjectCultureTest, PutsThePercentSignDirectlyAfterTheNumber) {
    const auto culture = ProjectStartup::CreateProjectCultureInfo();
    EXPECT_EQ(culture.FormatPercent(0.5), "50%");
    EXPECT_EQ(culture.FormatPercent(0.125, 1), "12.5%");
    EXPECT_EQ(Startup::ProjectCultureInfo::Invariant().FormatPercent(0.5), "50 %");
}

} // namespace
} // namespace Tarnvale::Testing
