#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/sdk/SdkCallLogs.h"
#include "game/core/services/app/AppStateProvider.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/services/analytics/CommonAnalytics.h"
#include "game/services/analytics/AppMetricaActivator.h"
#include "game/services/analytics/app/AnalyticsStartup.h"
#include "game/services/attribution/AppsflyerService.h"
#include "game/services/consent/IOskeleService.h"
#include "game/services/ServicesRegistration.h"
#include "game/services/installers/ServicesInstallers.h"
#include "tests/game/services/ServicesFixture.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services;
using namespace Services::Analytics;

/// What the start-up binds above the services' installers, then the services' installers by name.
class ServicesContainer : public ::testing::Test {
protected:
    ServicesContainer() {
        // Comes before Create below, which looks installers up by name. GoogleTest builds a new
        // fixture for each test, so this can run more than once in a process.
        RegisterServicesInstallers();
        // Sends the app's files to the temporary folder; Lines reads the logs from `sdk` under the
        // same path.
        application->SetPersistentDataPath(temp.Path());
        auto playerPrefs = std::make_shared<Engine::PlayerPrefs>(temp / "prefs.json");
        container.Bind<Engine::Application>().FromInstance(application);
        container.Bind<Engine::PlayerLoop>().FromInstance(Borrow(loop.Loop()));
        container.Bind<Engine::PlayerPrefs>().FromInstance(playerPrefs);
        container.Bind<Engine::IUtcClock>().FromInstance(std::make_shared<Engine::FakeUtcClock>());
        // These settings come from the source tree, so a change to that content can change the
        // results here.
        container.Bind<Engine::BuildSettings>().FromInstance(std::make_shared<Engine::BuildSettings>(
            Engine::BuildSettings::Load(Engine::BuildSettings::DefaultPath(SourceDir() / "content"))));
        container.BindInterfacesTo<Core::EnginePrefsService>();
        container.BindInterfacesAndSelfTo<Core::AppStateProvider>();
        container.Bind<Core::AppInstallDateTimeService>().WithArguments(std::string("AppInstallTimestamp"));
        container.BindInterfacesAndSelfTo<Core::AppGlobalTimerService>().WithArguments(std::string("SecondsPassedGlobal"));
        container.BindInterfacesAndSelfTo<Core::AppSessionService>().WithArguments(std::string("SessionCount"), 5.0);
        for (const char* name : {"SdkInstaller", "AdsStubsInstaller", "AnalyticsInstaller", "OskelInstaller",
                                 "AppsflyerInstaller"})
            Engine::InstallerRegistry::Create(name)->InstallBindings(container);
        // Called after the last installer, so the bindings are complete when initialisation
        // begins.
        container.Initialize();
    }
    ~ServicesContainer() override { container.Dispose(); }

    template <typename T>
    T Await(Engine::Task<T> task) {
        // Limited by rounds and not by a deadline: 3000 steps with a sleep of at least 1 ms each
        // give a task three seconds or more.
        for (int i = 0; i < 3000 && !task.IsCompleted(); ++i) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.GetResult();
    }

    std::vector<nlohmann::json> Lines(const std::string& file) {
        container.Resolve<Engine::SdkCallLogs>()->FlushAll();
        std::vector<nlohmann::json> lines;
        // A file that does not exist gives an empty list. In one that does, each line must be a
        // complete JSON value, because parse throws on a blank or broken line.
        std::ifstream in(temp / "sdk" / file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // The container is the last member and so is destroyed first, while the folder and the loop it
    // borrows still exist.
    TempDir temp;
    LoopStepper loop;
    std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
    Engine::DiContainer container;
};

TEST_F(ServicesContainer, AStartUpLeavesTheAnalyticsOfThePlaySessionInTheSdkFolder) {
    // The core services run before the first event is reported, because the session number in the
    // payload comes from them.
    container.Resolve<Core::AppInstallDateTimeService>()->Run();
    container.Resolve<Core::AppGlobalTimerService>()->Run();
    container.Resolve<Core::AppSessionService>()->Run();
    auto oskel = container.Resolve<Consent::IOskeleService>();
    // Wraps the flow in a Task<int>, a shape that Await takes; the 0 is thrown away. The service
    // comes in as a parameter, so the coroutine frame keeps its own reference across suspensions
    // instead of reading a lambda capture.
    Await([](std::shared_ptr<Consent::IOskeleService> s) -> Engine::Task<int> {
        co_await s->UserConsentManagerStartFlow({});
        co_return 0;
    }(oskel));
    auto [ok, userId] = Await(oskel->GetUserId());
    EXPECT_TRUE(ok);
    container.Resolve<AppMetricaActivator>()->Activate(userId);
    container.Resolve<AppStartTracker>()->Run();
    container.Resolve<AnalyticsStartup>()->Run();
    container.Resolve<Attribution::IAppsflyerService>()->Init(userId);
    container.Resolve<GameStartTracker>()->Run();
    AnalyticsMessage level;
    level.Add(AnalyticsParameters::Level, 1);
    container.Resolve<IAnalyticsService>()->ReportEvent(AnalyticsKeys::LoadLevel, &level);
    application->RaisePause(true);

    std::vector<std::string> events;
    for (const auto& line : Lines("mobile_analytics.jsonl")) {
        if (line["call"] == "Activate") {
            EXPECT_EQ(line["args"]["user_profile_id"], userId);
            // The log holds a flag in place of the key. The check after it searches the whole
            // dumped line, so nested fields are covered too.
            EXPECT_EQ(line["args"]["api_key_set"], true);
            EXPECT_EQ(line.dump().find("5f0c3c9e"), std::string::npos) << "the key is never written";
        }
        if (line["call"] != "ReportEvent")
            continue;
        events.push_back(line["args"]["name"]);
        // The prefs file is new with each temporary folder, so this run is session number 1, and
        // each event has to carry that in its common payload.
        EXPECT_EQ(line["args"]["parameters"]["common_payload"]["session_count"], 1) << line.dump();
    }
    // Names must come in the order of the calls above, and the pause raised at the end must not
    // add an event of its own.
    EXPECT_EQ(events, (std::vector<std::string>{"app_start", "game_start", "load_level"}));
    const auto consent = Lines("ad_mediation.jsonl");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0]["args"]["has_user_consent"], true) << "the setting answers \"given\"";
    for (const auto& line : Lines("attribution.jsonl"))
        EXPECT_EQ(line.dump().find("Tv7qR2mK9xL4pW8nB3sH6d"), std::string::npos);
}

TEST_F(ServicesContainer, TheAppStateTrackersAreTheFocusThenTheHealthCheckTracker) {
    auto trackers = container.ResolveAll<IAppStateTracker>();
    // ASSERT stops the test here on a wrong size, since the two indexes below need both entries.
    // The casts then check the concrete type at each position, so a change in binding order fails
    // the test.
    ASSERT_EQ(trackers.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<AppFocusStateTracker>(trackers[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<HealthCheckTracker>(trackers[1]), nullptr);
    // Resolving all of an interface that has no binding must give an empty list and not throw.
    EXPECT_TRUE(container.ResolveAll<IAdsStateTracker>().empty());
}

} // namespace
} // namespace Tarnvale::Testing
