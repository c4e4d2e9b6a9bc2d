#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/sdk/AdMediationStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/services/ads/ApplovinService.h"
#include "game/services/ads/ApplovinStartup.h"
#include "game/services/ads/InterstitialApplovinService.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/services/consent/IOskeleService.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services::Ads;
using Engine::AdMediationAdKind;

const std::string kUnit = "rewarded-unit";

/// Counts what the wrappers ask the SDK; the tests deliver the notifications themselves.
class CountingSdk final : public Engine::IAdMediationSdk {
public:
    void Initialize() override {}
    void OnInitializationEnded(std::function<void(bool)>) override {}
    bool IsInitialized() const override { return true; }
    void SetHasUserConsent(bool) override {}
    bool HasUserConsent() const override { return false; }
    void SetUserId(const std::string&) override {}
    void SetVerboseLogging(bool) override {}
    void SetCreativeDebuggerEnabled(bool) override {}
    void ShowMediationDebugger() override {}
    // The listener is dropped, so a wrapper hears nothing from this SDK; a notification reaches it
    // when a test calls the wrapper's method directly.
    void SetAdListener(AdMediationAdKind, std::weak_ptr<Engine::IAdMediationAdListener>) override {}
    void LoadAd(AdMediationAdKind, const std::string&) override { ++loads; }
    bool IsAdReady(AdMediationAdKind, const std::string&) const override { return ready; }
    void ShowAd(AdMediationAdKind, const std::string&, const std::string&) override { ++shows; }

    int loads = 0;
    int shows = 0;
    bool ready = true;
};

class AdsWrappers : public ::testing::Test {
protected:
    // The wrappers are disposed first, and two more frames let their pending waits end while the
    // loop still exists.
    ~AdsWrappers() override {
        rewarded->Dispose();
        interstitial->Dispose();
        loop.Step(2);
    }
    /// Shows a rewarded advert and keeps every completion call.
    void ShowRewarded(const std::string& location = "shop") {
        rewarded->ShowRewardedAd([this](bool paid) { completions.push_back(paid); }, location);
    }
    /// Frames until the wrapper's next load, at most `maxFrames`.
    int FramesToNextLoad(int maxFrames = 1000) {
        // Compares with the count on entry, so a load made before the call is not reported. A load
        // during the first step gives 1.
        const int before = sdk->loads;
        for (int frame = 1; frame <= maxFrames; ++frame) {
            loop.Step();
            if (sdk->loads > before)
                return frame;
        }
        return -1;
    }

    // Declared first and so destroyed last, since both wrappers borrow the loop. With a step of
    // 1.0, a number of frames can be read as seconds.
    LoopStepper loop{1.0f};
    std::shared_ptr<CountingSdk> sdk = std::make_shared<CountingSdk>();
    std::shared_ptr<ApplovinService> rewarded = std::make_shared<ApplovinService>(sdk, Borrow(loop.Loop()), kUnit);
    std::shared_ptr<InterstitialApplovinService> interstitial =
        std::make_shared<InterstitialApplovinService>(sdk, Borrow(loop.Loop()), kUnit);
    std::vector<bool> completions;
    Engine::AdMediationAdInfo info{kUnit, "REWARDED", "NetA", "", 0.01, "waterfall"};
};

// Each failure schedules one retry, and its wait is measured before the next failure is delivered,
// so the waits do not overlap. A loaded advert clears the run of failures, which brings the next
// delay from 64 back to 2.
TEST_F(AdsWrappers, FailedLoadsWaitLongerUpToAMinuteAndASuccessStartsOver) {
    rewarded->Init();
    std::vector<int> waits;
    for (int failure = 0; failure < 7; ++failure) {
        rewarded->OnAdLoadFailed(kUnit, {Engine::AdMediationErrorInfo::NoFill, "No fill", ""});
        waits.push_back(FramesToNextLoad());
    }
    // Seven failures are needed to see the limit: the sixth reaches 2 to the power 6, which is 64,
    // and the seventh would give 128 without it.
    EXPECT_EQ(waits, (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    rewarded->OnAdLoaded(kUnit, info);
    rewarded->OnAdLoadFailed(kUnit, {Engine::AdMediationErrorInfo::NoFill, "No fill", ""});
    EXPECT_EQ(FramesToNextLoad(), 2);
}

// The retry after a first failure is due on frame 2, so watching 10 frames is long enough to catch
// one that was not cancelled.
TEST_F(AdsWrappers, ALoadThatSucceedsStopsThePendingRetry) {
    rewarded->Init();
    rewarded->OnAdLoadFailed(kUnit, {Engine::AdMediationErrorInfo::NoFill, "No fill", ""});
    rewarded->OnAdLoaded(kUnit, info);
    EXPECT_EQ(FramesToNextLoad(10), -1);
}

/// One notification a wrapper hears during a show.
enum class Note { Payout, Close, DisplayFailure };

struct CompletionRow {
    const char* name;
    std::vector<Note> notes;
    std::vector<bool> completions;
    int finished;
};

class AdsCompletion : public AdsWrappers, public ::testing::WithParamInterface<CompletionRow> {};

// Delivers the row's notifications to a single show. The callback is used up once the show is
// settled, so a later notification adds no second entry to completions.
TEST_P(AdsCompletion, EachShowEndsInOneCompletion) {
    rewarded->Init();
    int finished = 0;
    rewarded->Finished().Subscribe([&](const AdInfoEvent& e) {
        ++finished;
        EXPECT_EQ(e.second, "shop");
    });
    // Read after Init, so a load requested by Init itself cannot satisfy the check at the end.
    const int loadsBefore = sdk->loads;
    ShowRewarded();
    EXPECT_EQ(sdk->shows, 1);
    for (Note note : GetParam().notes) {
        if (note == Note::Payout)
            rewarded->OnAdReceivedReward(kUnit, info);
        else if (note == Note::Close)
            rewarded->OnAdHidden(kUnit, info);
        else
            rewarded->OnAdDisplayFailed(kUnit, {Engine::AdMediationErrorInfo::DisplayFailed, "failed", ""}, info);
    }
    EXPECT_EQ(completions, GetParam().completions);
    EXPECT_EQ(finished, GetParam().finished);
    EXPECT_GT(sdk->loads, loadsBefore) << "the next advert loads after each show";
}

// A close without a payout completes with false, as does a display failure. In close_then_payout
// the order decides: the close has already answered false, and the payout that follows still
// raises Finished once but cannot turn the answer into true.
INSTANTIATE_TEST_SUITE_P(
    Notifications, AdsCompletion,
    ::testing::Values(CompletionRow{"payout_then_close", {Note::Payout, Note::Close}, {true}, 1},
                      CompletionRow{"close", {Note::Close}, {false}, 0},
                      CompletionRow{"close_then_payout", {Note::Close, Note::Payout}, {false}, 1},
                      CompletionRow{"display_failure", {Note::DisplayFailure}, {false}, 0},
                      CompletionRow{"display_failure_then_close", {Note::DisplayFailure, Note::Close}, {false}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Without Init the wrapper raises BeforeAdsStarted and takes over the new location, but asks the
// SDK for no show. It keeps no callback either, which the later OnAdHidden would otherwise call.
TEST_F(AdsWrappers, AShowBeforeInitOnlyAnnouncesItselfAndMovesThePlacement) {
    int before = 0;
    rewarded->BeforeAdsStarted().Subscribe([&](Engine::Unit) { ++before; });
    EXPECT_EQ(rewarded->Location(), "init");
    EXPECT_FALSE(rewarded->IsRewardedAdReady()) << "the rewarded wrapper is not ready before Init";
    EXPECT_TRUE(interstitial->IsRewardedAdReady()) << "the interstitial wrapper asks the SDK";
    ShowRewarded("upgrade");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(rewarded->Location(), "upgrade");
    EXPECT_EQ(sdk->shows, 0);
    rewarded->OnAdHidden(kUnit, info);
    EXPECT_TRUE(completions.empty());
}

// For an interstitial the revenue notification completes the show with true. It may come on
// another thread, so the wrapper holds the result back until the loop's next frame; the close that
// follows must not complete the show again.
TEST_F(AdsWrappers, InterstitialRevenueFromAWorkerPaysAtTheNextFrame) {
    interstitial->Init();
    std::vector<std::string> placements;
    interstitial->Finished().Subscribe([&](const AdInfoEvent& e) { placements.push_back(e.second); });
    interstitial->ShowRewardedAd([this](bool paid) { completions.push_back(paid); }, "interstitital");
    std::thread worker([&] { interstitial->OnAdRevenuePaid(kUnit, info); });
    // Joining first means the notification has fully run when completions is read, and the two
    // threads cannot touch the vector at once.
    worker.join();
    EXPECT_TRUE(completions.empty()) << "nothing runs on the worker";
    loop.Step();
    EXPECT_EQ(completions, std::vector<bool>{true});
    interstitial->OnAdHidden(kUnit, info);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(placements, std::vector<std::string>{"interstitital"});
}

/// The level's advert front over the rewarded wrapper, with the SDK's notifications delivered by hand.
class RewardedFront : public AdsWrappers {
protected:
    // Init comes first because the wrapper passes no show to the SDK before it. The three result
    // streams feed one list, so the tests can check the order across streams and not just within
    // each.
    RewardedFront() {
        rewarded->Init();
        service->OnRewardedAdClickedAsObservable().Subscribe([this](const RewardedAdResult& r) { Note(r); });
        service->OnRewardedAdStartShowAsObservable().Subscribe([this](const RewardedAdResult& r) { Note(r); });
        service->OnRewardedAdResultShownAsObservable().Subscribe([this](const RewardedAdResult& r) { Note(r); });
        id.GenerateNewGuid();
    }
    // Writes a result as state@location, with a ? after the state when it carries another id than
    // the fixture's. The labels are picked by the numeric value of State, so their order has to
    // match that enum.
    void Note(const RewardedAdResult& result) {
        static const char* names[] = {"Clicked", "Success", "Failed", "Available"};
        results.push_back(std::string(names[static_cast<int>(result.State)]) + (result.Id == id ? "" : "?") + "@" +
                          result.Location);
    }

    std::shared_ptr<Core::TimeService> time =
        std::make_shared<Core::TimeService>(Borrow(loop.Loop()), std::make_shared<Engine::FakeUtcClock>());
    std::shared_ptr<Analytics::StubRewardedVideoService> analytics =
        std::make_shared<Analytics::StubRewardedVideoService>(Analytics::RewardedVideoStartResult::Success);
    std::shared_ptr<RewardedAdsService> service = std::make_shared<RewardedAdsService>(time, rewarded, analytics);
    Core::ScriptableId id;
    std::vector<std::string> results;
};

// No frame passes between the two calls. Both announce Clicked, then the first goes on to
// Available and reaches the SDK, while the second ends in Failed and leaves the show count at 1.
TEST_F(RewardedFront, ASecondRequestInTheSameFrameIsRefused) {
    EXPECT_TRUE(service->ShowRewardedAd(id, "get"));
    EXPECT_FALSE(service->ShowRewardedAd(id, "get"));
    EXPECT_EQ(results, (std::vector<std::string>{"Clicked@get", "Available@get", "Clicked@get", "Failed@get"}));
    EXPECT_EQ(sdk->shows, 1);
}

// The scale of 0.5 differs from the 0 set during an advert and the 1 set after it, so a pause or a
// resume on the refused path would show.
TEST_F(RewardedFront, ARefusedRequestLeavesGameTimeAlone) {
    sdk->ready = false;
    loop->SetTimeScale(0.5f);
    EXPECT_FALSE(service->CanShowRewardedAd());
    EXPECT_FALSE(service->ShowRewardedAd(id, "ad_offer"));
    EXPECT_EQ(results, (std::vector<std::string>{"Clicked@ad_offer", "Failed@ad_offer"}));
    EXPECT_FLOAT_EQ(loop->TimeScale(), 0.5f);
    EXPECT_FALSE(service->IsRewardedAdActive());
}

struct FrontRow {
    const char* name;
    float scaleBefore;
    bool paid;
    const char* last;
};

class RewardedFrontEnd : public RewardedFront, public ::testing::WithParamInterface<FrontRow> {};

// Follows an accepted show to its end. The reward has to arrive ahead of the hide for the show to
// count as Success, and the three results are Clicked, Available and one final state.
TEST_P(RewardedFrontEnd, GameTimeStandsDuringTheAdvertAndRunsAtOneAfter) {
    loop->SetTimeScale(GetParam().scaleBefore);
    ASSERT_TRUE(service->ShowRewardedAd(id, "speed_up_craft"));
    EXPECT_EQ(loop->TimeScale(), 0.0f);
    EXPECT_TRUE(service->IsRewardedAdActive());
    EXPECT_FALSE(service->CanShowRewardedAd());
    if (GetParam().paid)
        rewarded->OnAdReceivedReward(kUnit, info);
    rewarded->OnAdHidden(kUnit, info);
    EXPECT_EQ(loop->TimeScale(), 1.0f);
    EXPECT_FALSE(service->IsRewardedAdActive());
    EXPECT_EQ(results.back(), GetParam().last);
    EXPECT_EQ(results.size(), 3u);
}

// In from_slow_motion the scale goes from 0.1 to 0 and then to 1.0: the earlier value is not
// restored.
INSTANTIATE_TEST_SUITE_P(Adverts, RewardedFrontEnd,
                         ::testing::Values(FrontRow{"watched", 1.0f, true, "Success@speed_up_craft"},
                                           FrontRow{"closed_early", 1.0f, false, "Failed@speed_up_craft"},
                                           FrontRow{"from_slow_motion", 0.1f, true, "Success@speed_up_craft"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture lets go of the service while the advert is still up, and the wrapper's notification
// must still end the pause. A PauseCount of 0 shows that the pause was matched by a release.
TEST_F(RewardedFront, ALevelDroppedDuringItsAdvertStillGivesGameTimeBack) {
    ASSERT_TRUE(service->ShowRewardedAd(id, "get"));
    service.reset();
    rewarded->OnAdHidden(kUnit, info);
    EXPECT_EQ(loop->TimeScale(), 1.0f);
    EXPECT_EQ(time->PauseCount(), 0);
}

/// Consent and identity as the ad-mediation start sees them.
class FixedOskeleService final : public Services::Consent::IOskeleService {
public:
    // Ends without awaiting anything and without setting consent on the SDK, so a consent count
    // seen by a test comes from elsewhere.
    Engine::Task<> UserConsentManagerStartFlow(Engine::CancellationToken) override { co_return; }
    Engine::Task<std::pair<bool, std::string>> GetUserId() override {
        co_return std::pair<bool, std::string>{true, "player-1"};
    }
    bool IsShouldShowPrivacyPolicySettings() override { return false; }
    void ShowCmpFromSettings() override {}
    void ShowGDPRFromSettings() override {}
};

/// The start over the desktop stand-in and a shared storage in a temporary folder.
class AdsStartup : public ::testing::Test {
protected:
    AdsStartup() {
        shared = TempSharedStorage(temp.Path());
        application->SetIsDebugBuild(false);
    }
    ~AdsStartup() override {
        // As a run ends: the wrappers and the SDK go, then the loop sees their waits end.
        rewarded->Dispose();
        interstitial->Dispose();
        rewarded.reset();
        interstitial.reset();
        sdk.reset();
        // The storage's queue loops end on the frames after it goes.
        shared.reset();
        loop.Step(3);
    }
    std::shared_ptr<ApplovinStartup> Startup() {
        return std::make_shared<ApplovinStartup>(rewarded, interstitial, std::make_shared<FixedOskeleService>(), shared,
                                                 sdk, application, ApplovinStartupArgs{interstitialId, rateUsId, "Mediation"});
    }
    // Gets the component or adds it, so a test may call this before the start to prepare state, or
    // after it to read the outcome.
    template <typename T>
    std::shared_ptr<T> Component(const Persistence::PersistenceId& id) {
        return Persistence::PersistenceServiceExtension::GetOrAddComponent<T>(*shared, id);
    }

    // Declared first so that the folder outlives the SDK logs and the storage, which are destroyed
    // earlier.
    TempDir temp;
    LoopStepper loop;
    Engine::SdkCallLogs logs{temp / "sdk"};
    std::shared_ptr<Engine::AdMediationStandIn> sdk =
        std::make_shared<Engine::AdMediationStandIn>(logs.Open("ad_mediation"), Borrow(loop.Loop()));
    std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<ApplovinService> rewarded = std::make_shared<ApplovinService>(sdk, Borrow(loop.Loop()), kUnit);
    std::shared_ptr<InterstitialApplovinService> interstitial =
        std::make_shared<InterstitialApplovinService>(sdk, Borrow(loop.Loop()), "inter-unit");
    Persistence::PersistenceId interstitialId =
        Persistence::PersistenceId::CreateWithGuidString("e2a7c4f1-9b3d-4e8a-8c5f-0d6b7a1e2f34",
                                                         Persistence::PersistenceType::Default);
    Persistence::PersistenceId rateUsId = Persistence::PersistenceId::CreateWithGuidString(
        "f6b1d8e2-7c4a-4b9d-9e3a-5c0f8d2b7a61", Persistence::PersistenceType::Default);
};

TEST_F(AdsStartup, TheFirstSessionCountsOneAndBothWrappersStartWithTheSdk) {
    auto startup = Startup();
    auto start = startup->Start();
    loop.Step(3);
    EXPECT_TRUE(start.IsCompleted());
    auto interstitialState = Component<Persistence::InterstitialPersistentComponent>(interstitialId);
    EXPECT_EQ(interstitialState->Sessions, 1);
    EXPECT_EQ(interstitialState->SkipPromoSessions, 0);
    EXPECT_TRUE(rewarded->IsInitialized());
    EXPECT_TRUE(interstitial->IsInitialized());
    loop.Step(12);
    EXPECT_TRUE(rewarded->IsRewardedAdReady());
    EXPECT_TRUE(interstitial->IsRewardedAdReady());
}

// With FirstTimePromo and FirstShown set beforehand, the start adds 1 to each skip count, and it
// takes the sessions from 3 to 4.
TEST_F(AdsStartup, LaterSessionsCountTheSkippedPromosAndRateUs) {
    auto interstitialState = Component<Persistence::InterstitialPersistentComponent>(interstitialId);
    interstitialState->Sessions = 3;
    interstitialState->FirstTimePromo = true;
    auto rateUs = Component<Persistence::RateUsPersistentComponent>(rateUsId);
    rateUs->FirstShown = true;
    auto startup = Startup();
    // No frame is stepped after this, so the counts have to be written before the start first
    // waits for the loop.
    startup->Start().Forget();
    EXPECT_EQ(interstitialState->Sessions, 4);
    EXPECT_EQ(interstitialState->SkipPromoSessions, 1);
    EXPECT_EQ(rateUs->SkipRateUsSessions, 1);
}

TEST_F(AdsStartup, AFailedSdkStartIsLoggedAndLeavesTheWrappersDown) {
    sdk->SetInitializeFails(true);
    LogCapture log;
    auto startup = Startup();
    startup->Start().Forget();
    loop.Step(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Mediation] Failed to initialize SDK"));
    EXPECT_FALSE(rewarded->IsInitialized());
    EXPECT_FALSE(rewarded->IsRewardedAdReady());
}

// Consent is refused before the start. The expected set count of 1 is that call in the test, so
// the start has set nothing itself.
TEST_F(AdsStartup, AConsentNoStaysNo) {
    sdk->SetHasUserConsent(false);
    auto startup = Startup();
    startup->Start().Forget();
    loop.Step(3);
    EXPECT_TRUE(rewarded->IsInitialized());
    EXPECT_FALSE(sdk->HasUserConsent());
    EXPECT_EQ(sdk->ConsentSetCount(), 1) << "only the consent flow sets it";
}

} // namespace
} // namespace Tarnvale::Testing
