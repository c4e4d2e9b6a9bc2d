/*
 * Checks that app-level analytics trackers turn timer and app-state signals into named events,
 * which the tests read back from the SDK double. StartRun() comes before a tracker is run. The
 * health check depends on game time as well as on a signal, so Play() drives both, while the focus
 * and pause trackers react to a single value pushed into appState.
 */
#include "game/services/analytics/app/AnalyticsStartup.h"
#include "tests/game/services/ServicesFixture.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services::Analytics;

class AppStateTrackers : public AnalyticsFixture {
protected:
    int CountOf(const std::string& name) const {
        int count = 0;
        for (const auto& [event, json] : sdk->Events())
            count += event == name ? 1 : 0;
        return count;
    }
    /// Plays `seconds` of game time, raising the per-frame stream after each frame.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame. A plain cast would drop a frame whenever the
        // division lands just under a whole number.
        const int frames = static_cast<int>(seconds / LoopStepper::kDefaultFrameTime + 0.5);
        for (int i = 0; i < frames; ++i) {
            loop.Step();
            // Raised after the step, so a tracker sees the time that already includes this frame.
            appState->Updated.OnNext(Engine::Unit{});
        }
    }
    std::shared_ptr<HealthCheckTracker> health() {
        return std::make_shared<HealthCheckTracker>(globalTimer, analytics, appState);
    }
};

TEST_F(AppStateTrackers, FreshInstallReportsHealthCheckOnTheFirstFrameAtEachMinute) {
    StartRun();
    auto tracker = health();
    tracker->Run();
    Play(59.9);
    EXPECT_EQ(CountOf("healthcheck"), 0);
    Play(0.1);
    EXPECT_EQ(CountOf("healthcheck"), 1);
    // 59.9 s stays silent and the next 0.1 s completes the minute, so the total reads exactly 60.
    EXPECT_EQ(LastParsed()["common_payload"]["total_seconds"], 60);
    Play(59.9);
    EXPECT_EQ(CountOf("healthcheck"), 1);
    Play(0.1);
    EXPECT_EQ(CountOf("healthcheck"), 2);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(LastJson().rfind(R"({"common_payload":)", 0), 0u) << "no parameters";
    tracker->Dispose();
    Play(120);
    EXPECT_EQ(CountOf("healthcheck"), 2);
}

TEST_F(AppStateTrackers, ARunWithPlayTimeBehindItReportsOnItsFirstFrame) {
    // Stored before StartRun() so that the run begins with 5000 seconds already counted.
    prefs->SetInt("SecondsPassedGlobal", 5000);
    StartRun();
    auto tracker = health();
    tracker->Run();
    Play(0.1);
    EXPECT_EQ(CountOf("healthcheck"), 1);
    Play(59.8);
    EXPECT_EQ(CountOf("healthcheck"), 1);
    Play(0.2);
    EXPECT_EQ(CountOf("healthcheck"), 2);
    // The second report comes a minute into the run, at 5000 + 60, and not at 5040, the next whole
    // minute of the total.
    EXPECT_EQ(LastParsed()["common_payload"]["total_seconds"], 5060);
}

TEST_F(AppStateTrackers, FocusChangesReportApplicationFocus) {
    StartRun();
    AppFocusStateTracker tracker(appState, analytics);
    tracker.Run();
    appState->Focus.OnNext(false);
    EXPECT_EQ(LastName(), "application_focus");
    EXPECT_EQ(LastParsed()["is_focused"], false);
    appState->Focus.OnNext(true);
    EXPECT_EQ(LastParsed()["is_focused"], true);
    EXPECT_EQ(LastParsed()["common_payload"].size(), 9u);
    tracker.Dispose();
    appState->Focus.OnNext(false);
    // Counts events of every name, so the disposed tracker may not send anything at all.
    EXPECT_EQ(EventCount(), 2);
}

TEST_F(AppStateTrackers, StartAndGameStartReportOncePerRun) {
    StartRun();
    AppStartTracker(analytics).Run();
    GameStartTracker game(analytics);
    game.Run();
    game.Run();
    EXPECT_EQ(CountOf("app_start"), 1);
    // Each Run() call reports once; nothing in the tracker suppresses a second call.
    EXPECT_EQ(CountOf("game_start"), 2);
}

TEST_F(AppStateTrackers, AnalyticsStartupRunsCountersThenTrackersInOrder) {
    StartRun();
    auto write = std::make_shared<InterstitialsWatchCountWriteService>(prefs, interstitials, "InterstitialsWatchCount");
    auto focus = std::make_shared<AppFocusStateTracker>(appState, analytics);
    auto pause = std::make_shared<AppPauseStateTracker>(appState, analytics);
    AnalyticsStartup startup({focus, pause}, {}, write, rewardedCount);
    startup.Run();
    rewarded->StartRewardedVideo("shop");
    // The test never starts rewardedCount itself, so a count of 1 shows that startup.Run() did.
    EXPECT_EQ(rewardedCount->GetWatchCount(), 1);
    appState->Pause.OnNext(true);
    EXPECT_EQ(LastName(), "application_pause");
    EXPECT_EQ(LastParsed()["is_paused"], true);
    EXPECT_EQ(LastParsed()["common_payload"]["total_reward"], 1);
    appState->Focus.OnNext(false);
    EXPECT_EQ(LastName(), "application_focus");
}

} // namespace
} // namespace Tarnvale::Testing
