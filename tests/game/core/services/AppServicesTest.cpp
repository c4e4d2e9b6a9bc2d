/*
 * Runs the install-time, play-time and session counters against a fake UTC clock, a frame loop
 * stepped by hand and a preferences file in a temporary folder. Each AppRun is one launch: its
 * constructor starts the counters, the test raises pause, focus and quit, and its destructor
 * disposes them. Folder and clock belong to the test, so a second launch finds what the first one
 * saved. Two kinds of time stay apart: Play moves game time only, Background moves UTC only.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/services/app/AppGlobalServicesStartup.h"
#include "game/core/services/app/AppStateProvider.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/core/services/prefs/PrefsKeys.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale::Core;
using namespace std::chrono_literals;

namespace {

/// One launch of the app over a data folder: its own frame loop (game time from 0), the shared
/// UTC clock, and the three counters started as the start-up starts them.
struct AppRun {
    AppRun(const std::filesystem::path& dataDir, std::shared_ptr<Engine::FakeUtcClock> clock)
        : utc(std::move(clock)) {
        // Each launch opens the file through a new PlayerPrefs, so it knows only what an earlier
        // launch has saved. The provider is built before the timer and the session, which both
        // take it, and Run comes last, when all three counters exist.
        prefs = std::make_shared<EnginePrefsService>(
            std::make_shared<Engine::PlayerPrefs>(dataDir / Engine::PlayerPrefs::FileName));
        provider = std::make_shared<AppStateProvider>(application, loop);
        install = std::make_shared<AppInstallDateTimeService>(prefs, utc, PrefsKeys::AppInstallTimestamp);
        timer = std::make_shared<AppGlobalTimerService>(prefs, provider, provider, loop, PrefsKeys::SecondsPassedGlobal);
        // The 5.0 is in minutes: time away of this length or more starts a new session.
        session = std::make_shared<AppSessionService>(prefs, provider, loop, utc, PrefsKeys::SessionCount, 5.0);
        AppGlobalServicesStartup(install, timer, session).Run();
    }
    // Disposal runs against the order of creation, so the provider is still there while the two
    // counters built on it shut down.
    ~AppRun() {
        session->Dispose();
        timer->Dispose();
        provider->Dispose();
    }

    void Play(double seconds, float frame = 0.25f) {
        // The small tolerance keeps rounding in the summed frames from adding a step. 10.5 seconds
        // at 0.25 take 42 steps; a length that is no multiple of the frame runs over by less than
        // one frame.
        for (double t = 0; t < seconds - 1e-9; t += frame)
            loop->Step(frame);
    }
    /// The app in the background for `span` of UTC time (no frames run meanwhile).
    template <typename Span>
    void Background(Span span) {
        // The clock moves between pause and resume, so the whole span counts as time away. A
        // negative span sets the clock back.
        application->RaisePause(true);
        utc->Advance(span);
        application->RaisePause(false);
    }

    std::shared_ptr<Engine::FakeUtcClock> utc;
    // The application and the loop are made by their initializers before the constructor body
    // runs, which passes them to the provider.
    std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
    std::shared_ptr<Engine::PlayerLoop> loop = std::make_shared<Engine::PlayerLoop>();
    std::shared_ptr<EnginePrefsService> prefs;
    std::shared_ptr<AppStateProvider> provider;
    std::shared_ptr<AppInstallDateTimeService> install;
    std::shared_ptr<AppGlobalTimerService> timer;
    std::shared_ptr<AppSessionService> session;
};

class AppServicesTest : public testing::Test {
protected:
    std::unique_ptr<AppRun> Launch() { return std::make_unique<AppRun>(_dir.Path(), _utc); }
    // Opens the file anew, so it shows what has been saved and not what a running launch holds
    // only in memory.
    Engine::PlayerPrefs Disk() const { return Engine::PlayerPrefs(_dir / Engine::PlayerPrefs::FileName); }

    Tarnvale::Testing::TempDir _dir;
    std::shared_ptr<Engine::FakeUtcClock> _utc = std::make_shared<Engine::FakeUtcClock>();
};

} // namespace

TEST_F(AppServicesTest, ProviderRaisesApplicationEventsAndEveryFrame) {
    auto run = Launch();
    std::vector<std::string> seen;
    std::vector<Engine::DisposablePtr> subscriptions{
        run->provider->AppPauseAsObservable().Subscribe([&](const bool& p) { seen.push_back(p ? "pause" : "resume"); }),
        run->provider->AppFocusAsObservable().Subscribe([&](const bool& f) { seen.push_back(f ? "focus" : "blur"); }),
        run->provider->AppPreQuitAsObservable().Subscribe([&](const Engine::Unit&) { seen.push_back("prequit"); }),
        run->provider->AppQuitAsObservable().Subscribe([&](const Engine::Unit&) { seen.push_back("quit"); }),
        run->provider->UpdatedAsObservable().Subscribe([&](const Engine::Unit&) { seen.push_back("frame"); })};
    run->loop->Step(0.1f);
    run->application->RaiseFocus(false);
    run->application->RaisePause(true);
    // A single quit raises two events, the pre-quit first.
    run->application->RaiseQuit();
    EXPECT_EQ(seen, (std::vector<std::string>{"frame", "blur", "pause", "prequit", "quit"}));
    for (auto& s : subscriptions)
        s->Dispose();
}

TEST_F(AppServicesTest, FirstRunStoresInstallTimeAndStartsSessionOne) {
    // The fraction tells memory from disk: the launch that sets the install time keeps
    // 1767225600.75, while the stored text has whole seconds, so a later launch reads 1767225600.
    _utc->SetUnixSeconds(1767225600.75);
    auto run = Launch();
    EXPECT_EQ(Disk().GetString(PrefsKeys::AppInstallTimestamp), "1767225600");
    EXPECT_EQ(run->session->GetSessionNumber(), 1);
    EXPECT_DOUBLE_EQ(Engine::IUtcClock::ToUnixSeconds(run->install->GetAppInstallUtcDateTime()), 1767225600.75)
        << "the first run keeps the fraction";
}

TEST_F(AppServicesTest, InstallTimeAndSecondsPlayedSurviveARestart) {
    _utc->SetUnixSeconds(1767225600.75);
    {
        // The inner scope ends the first launch, destructor included, before the second one opens
        // the same file.
        auto first = Launch();
        first->Play(10.5);
        first->application->RaisePause(true); // flush: 10 whole seconds, the half is dropped
        EXPECT_EQ(first->timer->GetSecondsPassedGlobal(), 10);
    }
    _utc->Advance(48h);
    auto second = Launch();
    EXPECT_DOUBLE_EQ(Engine::IUtcClock::ToUnixSeconds(second->install->GetAppInstallUtcDateTime()), 1767225600.0);
    EXPECT_EQ(second->session->GetSessionNumber(), 2);
    second->Play(3);
    // 10 seconds saved by the first launch plus 3 played in this one. The 48 hours between them
    // passed in UTC only and add nothing.
    EXPECT_EQ(second->timer->GetSecondsPassedGlobal(), 13);
    // Losing focus writes the total to disk just as a pause does.
    second->application->RaiseFocus(false);
    EXPECT_EQ(Disk().GetInt(PrefsKeys::SecondsPassedGlobal), 13);
}

TEST_F(AppServicesTest, FocusLossThenPauseFlushesOnce) {
    auto run = Launch();
    run->Play(2.5);
    run->application->RaiseFocus(false);
    // Even together with the half second left from before, this makes only 0.75, so the second
    // flush has no whole second to add.
    run->Play(0.25);
    run->application->RaisePause(true); // less than a whole second since the flush
    EXPECT_EQ(Disk().GetInt(PrefsKeys::SecondsPassedGlobal), 2);
    EXPECT_EQ(run->timer->GetSecondsPassedGlobal(), 2);
}

TEST_F(AppServicesTest, FrozenGameTimeCountsNoSeconds) {
    auto run = Launch();
    // At scale 0 the frames still run, 240 of them for these 60 seconds, but game time stands
    // still.
    run->loop->SetTimeScale(0);
    run->Play(60);
    EXPECT_EQ(run->timer->GetSecondsPassedGlobal(), 0);
    EXPECT_EQ(run->session->GetSecondsPassedSession(), 0);
}

// `background` is the UTC time away between pause and resume. An `expectedSession` of 1 means that
// the first session goes on, 2 that a new one has begun.
struct BumpCase {
    std::string name;
    std::chrono::seconds background;
    int expectedSession;
};

class SessionBump : public AppServicesTest, public testing::WithParamInterface<BumpCase> {};

TEST_P(SessionBump, NewSessionOnlyAfterFiveMinutesAway) {
    auto run = Launch();
    run->Play(30);
    run->Background(GetParam().background);
    EXPECT_EQ(run->session->GetSessionNumber(), GetParam().expectedSession);
    EXPECT_EQ(Disk().GetInt(PrefsKeys::SessionCount), GetParam().expectedSession);
    run->Play(2);
    // A new session counts from zero and shows 2; a continued one goes from 30 to 32. The time in
    // the background is in neither figure.
    EXPECT_EQ(run->session->GetSecondsPassedSession(), GetParam().expectedSession == 2 ? 2 : 32);
}

// The first two rows sit on either side of the limit: 4:59 keeps session 1, and exactly 5:00
// already starts session 2. A clock set back by an hour gives a negative time away, which must not
// count as a long absence.
INSTANTIATE_TEST_SUITE_P(Rows, SessionBump,
                         testing::Values(BumpCase{"four_fifty_nine", 4min + 59s, 1}, BumpCase{"five_minutes", 5min, 2},
                                         BumpCase{"an_hour", 1h, 2}, BumpCase{"clock_set_back", -1h, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AppServicesTest, SecondPauseWithoutResumeKeepsTheFirstPauseMoment) {
    auto run = Launch();
    run->application->RaisePause(true);
    _utc->Advance(3min);
    // Measured from the first pause the absence is 3 + 2 = 5 minutes and starts session 2. If this
    // pause replaced the first moment, only 2 minutes would count and the session would stay 1.
    run->application->RaisePause(true);
    _utc->Advance(2min);
    run->application->RaisePause(false);
    EXPECT_EQ(run->session->GetSessionNumber(), 2);
}

TEST_F(AppServicesTest, BrokenInstallTimestampReadsAsTheStartOf1970) {
    // Texts that are no long, and longs past what the clock holds.
    for (const char* text : {"yesterday", "9223372036854775807", "-9300000000", "99999999999"}) {
        // Names the text in any failure message, since all four go through the same checks.
        SCOPED_TRACE(text);
        {
            // The passes share one folder, so each overwrites the text of the one before. It must
            // be saved before the launch below, which reads the file for itself.
            Engine::PlayerPrefs prefs(_dir / Engine::PlayerPrefs::FileName);
            prefs.SetString(PrefsKeys::AppInstallTimestamp, text);
            prefs.Save();
        }
        auto run = Launch();
        EXPECT_EQ(Engine::IUtcClock::ToUnixSeconds(run->install->GetAppInstallUtcDateTime()), 0.0);
    }
}
