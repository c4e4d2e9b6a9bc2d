#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdk/AdMediationStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Engine::AdMediationAdKind;
using Answer = Engine::AdMediationStandIn::Answer;

// The one advert unit used throughout. The call log test also searches for this text, so it must
// stay distinctive enough not to turn up in a log by chance.
const std::string kUnit = "unit-7f3a";

/// Writes every notification as one word, and the thread revenue came on.
class RecordingListener final : public Engine::IAdMediationAdListener {
public:
    void OnAdLoaded(const std::string& unit, const Engine::AdMediationAdInfo& info) override {
        Add("loaded");
        lastInfo = info;
        EXPECT_EQ(unit, kUnit);
    }
    void OnAdLoadFailed(const std::string&, const Engine::AdMediationErrorInfo& error) override {
        Add("load_failed");
        lastError = error;
    }
    void OnAdDisplayed(const std::string&, const Engine::AdMediationAdInfo&) override { Add("displayed"); }
    void OnAdDisplayFailed(const std::string&, const Engine::AdMediationErrorInfo& error,
                           const Engine::AdMediationAdInfo&) override {
        Add("display_failed");
        lastError = error;
    }
    void OnAdHidden(const std::string&, const Engine::AdMediationAdInfo&) override { Add("hidden"); }
    void OnAdReceivedReward(const std::string&, const Engine::AdMediationAdInfo&) override { Add("reward"); }
    void OnAdRevenuePaid(const std::string&, const Engine::AdMediationAdInfo& info) override {
        // The flag and the amount are stored before Add takes the lock. A test that has seen
        // "revenue" through Events() has taken the same lock afterwards, so it can read the plain
        // double although it was written on another thread.
        revenueOnMainThread = std::this_thread::get_id() == mainThread;
        revenue = info.Revenue;
        Add("revenue");
    }

    // Joins the words with single spaces in order of arrival, so "loaded" followed by "displayed"
    // gives "loaded displayed", and no notification gives an empty text. The lock is needed
    // because Add can run on a worker while the test reads.
    std::string Events() {
        std::lock_guard lock(mutex);
        std::string text;
        for (const auto& e : events)
            text += (text.empty() ? "" : " ") + e;
        return text;
    }

    // Taken when the listener is built, which happens on the thread that runs the test and steps
    // the loop.
    std::thread::id mainThread = std::this_thread::get_id();
    // Starts as true, so a test expecting false passes only if a revenue notification really came
    // from another thread.
    std::atomic<bool> revenueOnMainThread = true;
    double revenue = 0;
    Engine::AdMediationAdInfo lastInfo;
    // Shared by load failures and display failures; the later one overwrites the earlier, so check
    // it before causing another.
    Engine::AdMediationErrorInfo lastError;

private:
    void Add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    std::mutex mutex;
    std::vector<std::string> events;
};

class AdMediationStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One listener serves both kinds, so a test that uses both sees their words mixed in one
        // string.
        sdk->SetAdListener(AdMediationAdKind::Rewarded, listener);
        sdk->SetAdListener(AdMediationAdKind::Interstitial, listener);
    }
    void Initialize() {
        sdk->Initialize();
        loop.Step();
    }
    /// Loads one advert of `kind` (1 s of 0.1 s frames).
    void Load(AdMediationAdKind kind) {
        sdk->LoadAd(kind, kUnit);
        // Eleven frames are 1.1 s, just past the one-second load. With nine frames (0.9 s) the
        // load would still be pending.
        loop.Step(11);
    }
    /// Steps until the advert on screen has closed and nothing more is due.
    void Finish() {
        // Runs at least 60 frames (6 s of loop time) even when nothing is showing, because a
        // display failure or a reward after the close can still be due then. Past 60 it goes on
        // only while an advert shows, and 200 frames is the limit, so an advert that never closes
        // fails the test instead of hanging it.
        for (int i = 0; i < 200 && (sdk->ShowingCount() > 0 || i < 60); ++i) {
            loop.Step();
            // Gives worker threads real time to deliver, since the loop's frames pass much faster
            // than the time they simulate.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string CallLog() {
        // Entries have to reach the disk first, because the file is read through a separate
        // stream.
        logs.FlushAll();
        std::ifstream in(temp / "sdk" / "ad_mediation.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir temp;
    LoopStepper loop;
    Engine::SdkCallLogs logs{temp / "sdk"};
    std::shared_ptr<Engine::AdMediationStandIn> sdk = std::make_shared<Engine::AdMediationStandIn>(
        logs.Open("ad_mediation"), std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<Engine::PlayerLoop>(), &loop.Loop()),
        Answer::Reward, 2.0);
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(AdMediationStandInTest, InitialisationEndsOnceOnALaterFrame) {
    std::vector<bool> ended;
    sdk->OnInitializationEnded([&](bool success) { ended.push_back(success); });
    sdk->Initialize();
    // A second call must not bring a second end; otherwise the list below would hold two entries
    // after the step.
    sdk->Initialize();
    EXPECT_TRUE(ended.empty()) << "never within the call";
    loop.Step();
    EXPECT_EQ(ended, std::vector<bool>{true});
    sdk->OnInitializationEnded([&](bool success) { ended.push_back(success); });
    // Registering after the end does not call the handler on the spot either; the count is still
    // one until a frame has run.
    EXPECT_EQ(ended.size(), 1u);
    // Three frames instead of one, so that a handler called on every frame would show up as extra
    // entries.
    loop.Step(3);
    EXPECT_EQ(ended, (std::vector<bool>{true, true})) << "a late handler hears the end too, once";
    EXPECT_TRUE(sdk->IsInitialized());
}

TEST_F(AdMediationStandInTest, AFailedStartLoadsNothing) {
    sdk->SetInitializeFails(true);
    // Starts as the opposite of the expected value, so the check also proves that the handler was
    // called.
    bool success = true;
    sdk->OnInitializationEnded([&](bool s) { success = s; });
    Initialize();
    EXPECT_FALSE(success);
    // A load without a successful start is still answered, with an error through the listener, so
    // a caller waiting for a reply is not left hanging.
    Load(AdMediationAdKind::Rewarded);
    EXPECT_EQ(listener->Events(), "load_failed");
    EXPECT_EQ(listener->lastError.Code, Engine::AdMediationErrorInfo::NotInitialized);
    EXPECT_FALSE(sdk->IsAdReady(AdMediationAdKind::Rewarded, kUnit));
}

TEST_F(AdMediationStandInTest, ALoadTakesASecondAndReadiesItsUnitAlone) {
    Initialize();
    sdk->LoadAd(AdMediationAdKind::Rewarded, kUnit);
    // Nine frames are 0.9 s, so nothing may have arrived; two more make 1.1 s and the load is
    // through.
    loop.Step(9);
    EXPECT_EQ(listener->Events(), "");
    loop.Step(2);
    EXPECT_EQ(listener->Events(), "loaded");
    EXPECT_TRUE(sdk->IsAdReady(AdMediationAdKind::Rewarded, kUnit));
    // Readiness belongs to the pair of kind and unit: the same unit under another kind, or another
    // unit under the same kind, stays unready.
    EXPECT_FALSE(sdk->IsAdReady(AdMediationAdKind::Interstitial, kUnit));
    EXPECT_FALSE(sdk->IsAdReady(AdMediationAdKind::Rewarded, "other"));
    EXPECT_EQ(listener->lastInfo.AdFormat, "REWARDED");
    EXPECT_EQ(listener->lastInfo.NetworkName, Engine::AdMediationStandIn::NetworkName);
    EXPECT_FALSE(listener->lastInfo.WaterfallInfo.empty());
}

TEST_F(AdMediationStandInTest, LoadsTakeTheirSecondAlsoWhileGameTimeStands) {
    Initialize();
    // Stops game time while frames go on. A load counted in scaled time would never end here.
    loop->SetTimeScale(0);
    Load(AdMediationAdKind::Rewarded);
    EXPECT_EQ(listener->Events(), "loaded");
}

TEST_F(AdMediationStandInTest, ScriptedLoadFailuresAreUsedUpThenLoadsFill) {
    Initialize();
    // The count falls by one with each load: two failures, then the third load fills without any
    // reset.
    sdk->FailNextLoads(2);
    Load(AdMediationAdKind::Interstitial);
    Load(AdMediationAdKind::Interstitial);
    EXPECT_EQ(listener->lastError.Code, Engine::AdMediationErrorInfo::NoFill);
    Load(AdMediationAdKind::Interstitial);
    EXPECT_EQ(listener->Events(), "load_failed load_failed loaded");
}

TEST_F(AdMediationStandInTest, AShowWithNothingLoadedFailsToDisplay) {
    Initialize();
    sdk->ShowAd(AdMediationAdKind::Rewarded, kUnit);
    // The failure is not reported from inside ShowAd, so callers may finish their own work before
    // the listener runs.
    EXPECT_EQ(listener->Events(), "");
    Finish();
    EXPECT_EQ(listener->Events(), "display_failed");
    EXPECT_EQ(listener->lastError.Code, Engine::AdMediationErrorInfo::AdNotReady);
}

// The events column leaves out the leading "loaded", which the test adds itself because every row
// loads an advert first.
struct OutcomeRow {
    const char* name;
    Answer answer;
    AdMediationAdKind kind;
    const char* events;
};

class AdMediationOutcome : public AdMediationStandInTest, public ::testing::WithParamInterface<OutcomeRow> {};

TEST_P(AdMediationOutcome, TheAnswerDecidesWhatFollowsTheShow) {
    Initialize();
    Load(GetParam().kind);
    // The answer is changed only after the load. That matters for the NoFill row: set earlier, it
    // would make the load fail, while an advert loaded before still shows and pays.
    sdk->SetAnswer(GetParam().answer);
    sdk->ShowAd(GetParam().kind, kUnit);
    // Readiness is lost within the ShowAd call, before any frame has run, and also when the
    // display then fails. A second show therefore needs a new load.
    EXPECT_FALSE(sdk->IsAdReady(GetParam().kind, kUnit)) << "a shown advert is used up";
    Finish();
    EXPECT_EQ(listener->Events(), std::string("loaded ") + GetParam().events);
    EXPECT_EQ(sdk->ShowingCount(), 0);
}

// For an interstitial, "revenue" takes the place that "reward" has for a rewarded advert, and a
// plain close brings neither. CloseThenReward puts the payment after "hidden", so game code must
// not take the close as the final word. A failed display has no "hidden" at all. The last argument
// names each case after its row, and those names must be unique and limited to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Shows, AdMediationOutcome,
    ::testing::Values(OutcomeRow{"rewarded_reward", Answer::Reward, AdMediationAdKind::Rewarded, "displayed reward hidden"},
                      OutcomeRow{"rewarded_close", Answer::Close, AdMediationAdKind::Rewarded, "displayed hidden"},
                      OutcomeRow{"rewarded_late", Answer::CloseThenReward, AdMediationAdKind::Rewarded,
                                 "displayed hidden reward"},
                      OutcomeRow{"rewarded_display_fail", Answer::DisplayFail, AdMediationAdKind::Rewarded,
                                 "display_failed"},
                      OutcomeRow{"loaded_before_no_fill", Answer::NoFill, AdMediationAdKind::Rewarded,
                                 "displayed reward hidden"},
                      OutcomeRow{"interstitial_reward", Answer::Reward, AdMediationAdKind::Interstitial,
                                 "displayed revenue hidden"},
                      OutcomeRow{"interstitial_close", Answer::Close, AdMediationAdKind::Interstitial,
                                 "displayed hidden"},
                      OutcomeRow{"interstitial_late", Answer::CloseThenReward, AdMediationAdKind::Interstitial,
                                 "displayed hidden revenue"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMediationStandInTest, AnAdvertStaysOnScreenForItsSecondsOfRealTime) {
    Initialize();
    Load(AdMediationAdKind::Rewarded);
    // Set after the load, so only the time on screen is measured against stopped game time.
    loop->SetTimeScale(0);
    sdk->ShowAd(AdMediationAdKind::Rewarded, kUnit);
    loop.Step(2);
    EXPECT_EQ(sdk->ShowingCount(), 1);
    // Together with the two frames above this makes 20 frames, or 2.0 s, and the advert is still
    // up. The next two frames carry it past its time and bring the reward and the close.
    loop.Step(18);
    EXPECT_EQ(listener->Events(), "loaded displayed");
    loop.Step(2);
    EXPECT_EQ(listener->Events(), "loaded displayed reward hidden");
}

TEST_F(AdMediationStandInTest, InterstitialRevenueComesOnAWorkerBeforeTheClose) {
    Initialize();
    Load(AdMediationAdKind::Interstitial);
    sdk->ShowAd(AdMediationAdKind::Interstitial, kUnit);
    Finish();
    EXPECT_EQ(listener->Events(), "loaded displayed revenue hidden");
    // Interstitial revenue arrives off the main thread, so a listener that touches game state from
    // it has to switch threads first.
    EXPECT_FALSE(listener->revenueOnMainThread);
    EXPECT_GT(listener->revenue, 0);
}

TEST_F(AdMediationStandInTest, NoFillAnswersEveryLoad) {
    Initialize();
    // Unlike FailNextLoads this is not used up; it holds until another answer is set.
    sdk->SetAnswer(Answer::NoFill);
    Load(AdMediationAdKind::Rewarded);
    Load(AdMediationAdKind::Rewarded);
    EXPECT_EQ(listener->Events(), "load_failed load_failed");
}

TEST_F(AdMediationStandInTest, AListenerThatIsGoneHearsNothing) {
    Initialize();
    sdk->LoadAd(AdMediationAdKind::Rewarded, kUnit);
    // Drops the fixture's own pointer while the load is pending. The load must still finish and
    // ready the unit with nobody there to hear it.
    listener.reset();
    loop.Step(11);
    EXPECT_TRUE(sdk->IsAdReady(AdMediationAdKind::Rewarded, kUnit));
}

TEST_F(AdMediationStandInTest, AStandInThatGoesEndsWhatItHadPending) {
    Initialize();
    Load(AdMediationAdKind::Rewarded);
    sdk->ShowAd(AdMediationAdKind::Rewarded, kUnit);
    sdk->LoadAd(AdMediationAdKind::Interstitial, kUnit);
    loop.Step();
    sdk.reset();
    // 40 frames are 4 s, longer than the 2 s advert and the 1 s load, so anything left pending in
    // the loop would have fired by then.
    loop.Step(40);
    EXPECT_EQ(listener->Events(), "loaded displayed");
}

TEST_F(AdMediationStandInTest, TheCallLogKeepsTheCallsButNoIds) {
    sdk->SetUserId("player-5521");
    sdk->SetHasUserConsent(true);
    Initialize();
    Load(AdMediationAdKind::Rewarded);
    sdk->ShowAd(AdMediationAdKind::Rewarded, kUnit);
    Finish();
    const std::string text = CallLog();
    // The names are searched with their quotes, so only a whole JSON string matches and not a part
    // of a longer name.
    for (const char* call : {"\"Initialize\"", "\"InitializationEnded\"", "\"LoadAd\"", "\"AdLoaded\"", "\"ShowAd\"",
                             "\"AdDisplayed\"", "\"AdReceivedReward\"", "\"AdHidden\"", "\"SetHasUserConsent\""})
        EXPECT_NE(text.find(call), std::string::npos) << call;
    // Neither the advert unit nor the user id may reach the log, although both were passed to
    // calls made above.
    EXPECT_EQ(text.find(kUnit), std::string::npos);
    EXPECT_EQ(text.find("player-5521"), std::string::npos);
}

TEST(AdMediationStandInSettings, MistypedSettingsPayNothingAndNameTheSetting) {
    EXPECT_EQ(Engine::AdMediationStandIn::ParseAnswer("close_then_reward"), Answer::CloseThenReward);
    EXPECT_EQ(Engine::AdMediationStandIn::ParseAnswer("no_fill"), Answer::NoFill);
    EXPECT_EQ(Engine::AdMediationStandIn::ParseSeconds("2.5"), 2.5);
    // Created after the well-formed values were parsed, so the errors found below come from the
    // bad ones.
    LogCapture log;
    // Names are matched with their case. An unknown one falls back to Close, which pays nothing,
    // so a typing error cannot hand out rewards.
    EXPECT_EQ(Engine::AdMediationStandIn::ParseAnswer("Reward"), Answer::Close);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AdMediationStandInAnswer"));
    // Negative numbers and numbers with trailing characters are both refused, and the default is
    // used instead of the part that could be read.
    EXPECT_EQ(Engine::AdMediationStandIn::ParseSeconds("-1"), Engine::AdMediationStandIn::DefaultSeconds);
    EXPECT_EQ(Engine::AdMediationStandIn::ParseSeconds("5s"), Engine::AdMediationStandIn::DefaultSeconds);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AdMediationStandInSeconds"));
}

/// A screen the test closes by hand.
class ManualScreen final : public Engine::IAdMediationStandInScreen {
public:
    explicit ManualScreen(bool playerCloses) : _playerCloses(playerCloses) {}
    bool PlayerCloses() const override { return _playerCloses; }
    void Show(AdMediationAdKind, const std::string& shownPlacement, double shownSeconds,
              std::function<void(bool)> onClosed) override {
        placement = shownPlacement;
        seconds = shownSeconds;
        // Kept and not called, so the advert stays up until the test calls it. It is empty until
        // Show has run, which lets a test check whether the advert reached the screen.
        closed = std::move(onClosed);
    }
    std::string placement;
    double seconds = 0;
    std::function<void(bool)> closed;

private:
    bool _playerCloses;
};

struct ScreenRow {
    const char* name;
    bool playerCloses;
    Answer answer;
    bool countdownEnded;
    const char* events;
};

class AdMediationScreen : public AdMediationStandInTest, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(AdMediationScreen, APlayersCloseAfterTheCountdownPaysAndOneBeforeDoesNot) {
    auto screen = std::make_shared<ManualScreen>(GetParam().playerCloses);
    sdk->SetScreen(screen);
    Initialize();
    Load(AdMediationAdKind::Rewarded);
    sdk->SetAnswer(GetParam().answer);
    sdk->ShowAd(AdMediationAdKind::Rewarded, kUnit, "get");
    // 40 frames are 4 s, twice the advert's 2 seconds. With a screen set, running out of time
    // alone must not close it.
    loop.Step(40);
    // Has to be an ASSERT, since calling an empty std::function further down would throw.
    ASSERT_TRUE(screen->closed) << "the advert was not put on the screen";
    EXPECT_EQ(screen->placement, "get");
    EXPECT_EQ(screen->seconds, 2.0);
    EXPECT_EQ(listener->Events(), "loaded displayed") << "the advert stays until its screen closes";
    screen->closed(GetParam().countdownEnded);
    Finish();
    EXPECT_EQ(listener->Events(), std::string("loaded ") + GetParam().events);
}

// In the first two rows the configured answer contradicts the expected events: Close still pays
// after a full countdown, and Reward pays nothing after an early close. In the third row the
// screen closes itself, so the answer Close stands although the countdown ended.
INSTANTIATE_TEST_SUITE_P(
    Shows, AdMediationScreen,
    ::testing::Values(ScreenRow{"watched_to_the_end", true, Answer::Close, true, "displayed reward hidden"},
                      ScreenRow{"closed_early", true, Answer::Reward, false, "displayed hidden"},
                      ScreenRow{"self_closing_keeps_the_answer", false, Answer::Close, true, "displayed hidden"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Testing
