#include <limits>
#include <vector>

#include "game/services/analytics/ads/AdsMessages.h"
#include "game/services/analytics/ads/AdsStateTrackers.h"
#include "tests/game/services/ServicesFixture.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services::Analytics;

class AdsEventModel : public AnalyticsFixture {};

// StartRewardedVideo runs the whole show before it returns, so the list is complete on the next
// line. Availability is sampled inside the request event: false while the show runs, true again
// afterwards.
TEST_F(AdsEventModel, RewardedStubRaisesRequestRevealDismissalInOrderAndCounts) {
    rewardedCount->Run();
    std::vector<std::string> order;
    std::vector<bool> availableInside;
    Engine::CompositeDisposable bag;
    Engine::AddTo(rewarded->RewardedVideoStartRequestedAsObservable().Subscribe([&](const auto& e) {
        // Dereferencing relies on the show below passing a placement; one started with
        // std::nullopt has none to read.
        order.push_back(std::string("request:") + ToString(e.Result()) + ":" + *e.Placement());
        availableInside.push_back(rewarded->IsAvailable());
    }), bag);
    Engine::AddTo(rewarded->RewardedVideoHasRevealedAsObservable().Subscribe(
                      [&](const auto& e) { order.push_back("reveal:" + *e.Placement()); }), bag);
    Engine::AddTo(rewarded->RewardedVideoDismissedAsObservable().Subscribe([&](const auto& e) {
        order.push_back(std::string("dismiss:") + ToString(e.ShowResult()) + ":" + *e.Placement());
    }), bag);
    EXPECT_TRUE(rewarded->IsAvailable());
    EXPECT_EQ(rewarded->StartRewardedVideo("shop"), RewardedVideoStartResult::Success);
    EXPECT_EQ(order, (std::vector<std::string>{"request:Success:shop", "reveal:shop", "dismiss:Watched:shop"}));
    EXPECT_EQ(availableInside, std::vector<bool>{false});
    EXPECT_TRUE(rewarded->IsAvailable());
    EXPECT_EQ(prefs->GetInt("RewardedVideosWatchCount", 0), 1);
}

// A refused start still raises its request event, with the reason as the result, but no reveal
// follows. The writer is running and would have counted a dismissal, so the 0 is not due to a
// missing listener.
TEST_F(AdsEventModel, DisabledInterstitialStubRaisesOnlyTheRequestAndCountsNothing) {
    InterstitialsWatchCountWriteService write(prefs, interstitials, "InterstitialsWatchCount");
    write.Run();
    int requests = 0;
    int others = 0;
    Engine::CompositeDisposable bag;
    Engine::AddTo(interstitials->InterstitialStartRequestedAsObservable().Subscribe([&](const auto& e) {
        ++requests;
        EXPECT_EQ(e.Result(), InterstitialStartResult::InterstitialsDisabled);
    }), bag);
    Engine::AddTo(interstitials->InterstitialHasRevealedAsObservable().Subscribe([&](const auto&) { ++others; }), bag);
    EXPECT_FALSE(interstitials->IsAvailable());
    EXPECT_EQ(interstitials->StartInterstitial("level"), InterstitialStartResult::InterstitialsDisabled);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(interstitials->IsAvailable());
    EXPECT_EQ(interstitialCount->GetWatchCount(), 0);
}

// The writer and the fixture's reader meet in the preferences, so the key given here has to be the
// one the reader uses. A show without a placement counts like one that has it.
TEST_F(AdsEventModel, SuccessfulInterstitialStubCountsEachDismissal) {
    StubInterstitialService shown(InterstitialStartResult::Success);
    InterstitialsWatchCountWriteService write(prefs, Borrow(shown), "InterstitialsWatchCount");
    write.Run();
    shown.StartInterstitial("a");
    shown.StartInterstitial(std::nullopt);
    EXPECT_EQ(interstitialCount->GetWatchCount(), 2);
}

// One more than this maximum would overflow a signed int, so the writer has to leave the value as
// it is.
TEST_F(AdsEventModel, AWatchCountAtTheTopOfItsRangeStaysThere) {
    prefs->SetInt("InterstitialsWatchCount", std::numeric_limits<int>::max());
    StubInterstitialService shown(InterstitialStartResult::Success);
    InterstitialsWatchCountWriteService write(prefs, Borrow(shown), "InterstitialsWatchCount");
    write.Run();
    shown.StartInterstitial("a");
    EXPECT_EQ(interstitialCount->GetWatchCount(), std::numeric_limits<int>::max());
}

class RewardedShowResult : public AdsEventModel, public ::testing::WithParamInterface<RewardedVideoShowResult> {};

// The stub's successful show ends in Watched, so the results are raised by hand through a subject
// that a small fake service exposes. Watched takes the count from 0 to 1; None and Canceled leave
// it at 0.
TEST_P(RewardedShowResult, OnlyWatchedDismissalsCount) {
    Engine::Subject<RewardedVideoDismissedEventArgs> dismissed;
    class Fake final : public IRewardedVideoService {
    public:
        // Keeps a reference, so the subject has to outlive the fake; the test declares it first.
        explicit Fake(Engine::Subject<RewardedVideoDismissedEventArgs>& s) : _s(s) {}
        // Apart from the dismissals, the streams come from private subjects that nothing emits on;
        // they are there to satisfy the interface.
        Engine::Observable<RewardedVideoStartRequestedEventArgs> RewardedVideoStartRequestedAsObservable() const override { return _none1.AsObservable(); }
        Engine::Observable<RewardedVideoHasRevealedEventArgs> RewardedVideoHasRevealedAsObservable() const override { return _none2.AsObservable(); }
        Engine::Observable<RewardedVideoRevealFailedEventArgs> RewardedVideoRevealFailedAsObservable() const override { return _none3.AsObservable(); }
        Engine::Observable<RewardedVideoClickedEventArgs> RewardedVideoClickedAsObservable() const override { return _none4.AsObservable(); }
        Engine::Observable<RewardedVideoDismissedEventArgs> RewardedVideoDismissedAsObservable() const override { return _s.AsObservable(); }
        Engine::Observable<RewardedVideoLoadFailedEventArgs> RewardedVideoLoadFailedAsObservable() const override { return _none5.AsObservable(); }
        bool IsAvailable() const override { return false; }
        RewardedVideoStartResult StartRewardedVideo(const std::optional<std::string>&) override { return {}; }

    private:
        Engine::Subject<RewardedVideoDismissedEventArgs>& _s;
        Engine::Subject<RewardedVideoStartRequestedEventArgs> _none1;
        Engine::Subject<RewardedVideoHasRevealedEventArgs> _none2;
        Engine::Subject<RewardedVideoRevealFailedEventArgs> _none3;
        Engine::Subject<RewardedVideoClickedEventArgs> _none4;
        Engine::Subject<RewardedVideoLoadFailedEventArgs> _none5;
    };
    auto fake = std::make_shared<Fake>(dismissed);
    RewardedVideosWatchCountService counter(prefs, fake, "RewardedVideosWatchCount");
    counter.Run();
    dismissed.OnNext(RewardedVideoDismissedEventArgs(fake.get(), GetParam(), "p"));
    EXPECT_EQ(counter.GetWatchCount(), GetParam() == RewardedVideoShowResult::Watched ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Counters, RewardedShowResult,
                         ::testing::Values(RewardedVideoShowResult::None, RewardedVideoShowResult::Canceled,
                                           RewardedVideoShowResult::Watched),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// Placement is added even when null, while the network and click status are left out until they
// have a value, hence a count of 1.
TEST(AdsMessagesCreate, DismissalWithoutNetworkOrClickGivesOnlyPlacement) {
    auto message = AdsMessages::CreateMessage(InterstitialDismissedEventArgs(nullptr, std::nullopt));
    ASSERT_EQ(message.Count(), 1u);
    EXPECT_EQ(message.At("placement"), AnalyticsValue(nullptr)) << "a null placement is still added";
}

// The count of 2 rules out further keys, so placement is absent here and not written as null.
TEST(AdsMessagesCreate, LoadFailureGivesErrorCodeAndAttemptButNoPlacement) {
    InterstitialLoadFailedEventArgs failed(nullptr, "", 204, 3);
    auto message = AdsMessages::CreateMessage(failed);
    ASSERT_EQ(message.Count(), 2u);
    EXPECT_EQ(message.At("error_code"), AnalyticsValue(204));
    EXPECT_EQ(message.At("attempt"), AnalyticsValue(3));
}

// The arguments are given as network, message, code, placement, so the expected list shows that
// the message's own order holds and not the constructor's.
TEST(AdsMessagesCreate, EntriesFollowTheFixedOrder) {
    RewardedVideoRevealFailedEventArgs failed(nullptr, "net", "no fill", 5, "shop");
    auto message = AdsMessages::CreateMessage(failed);
    std::vector<std::string> keys;
    for (const auto& [key, value] : message)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"placement", "ad_network", "message", "error_code"}));
    auto clicked = RewardedVideoDismissedEventArgs(nullptr, RewardedVideoShowResult::Watched, "p").WithClickStatus(true);
    EXPECT_EQ(AdsMessages::CreateMessage(clicked).At("is_clicked"), AnalyticsValue(true));
}

// The copy has code 7 while the original still answers that it has none. The variable text is
// reused, so each value is checked before the next call overwrites it.
TEST(AdsEventArgsCopies, WithErrorCodeKeepsEveryOtherField) {
    InterstitialRevealFailedEventArgs original(nullptr, "net", "msg", std::nullopt, "place");
    auto copy = original.WithErrorCode(7);
    std::string text;
    int code = 0;
    EXPECT_EQ(*copy.Placement(), "place");
    EXPECT_TRUE(copy.TryGetNetworkName(text));
    EXPECT_EQ(text, "net");
    EXPECT_TRUE(copy.TryGetMessage(text));
    EXPECT_EQ(text, "msg");
    EXPECT_TRUE(copy.TryGetErrorCode(code));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(original.TryGetErrorCode(code));
    EXPECT_NE(copy.ToString().find("_errorCode: 7, Placement: place"), std::string::npos) << copy.ToString();
}

class AdsStateTrackerRows : public AdsEventModel {};

// Five trackers listen to one source, but a successful show gives three of them something to
// report: its start, its reveal, sent as reward_start, and its watched end, sent as reward_shown.
// The not-ready and canceled trackers stay silent.
TEST_F(AdsStateTrackerRows, TrackersReportTheirEventAndSendTheBuffer) {
    StartRun();
    StubRewardedVideoService source(RewardedVideoStartResult::Success);
    RewardedVideoStartSucceededTracker started(Borrow(source), analytics);
    RewardedVideoNotReadyTracker notReady(Borrow(source), analytics);
    RewardedVideoHasRevealedTracker revealed(Borrow(source), analytics);
    RewardedVideoWatchedTracker watched(Borrow(source), analytics);
    RewardedVideoCanceledTracker canceled(Borrow(source), analytics);
    for (IAdsStateTracker* t : std::initializer_list<IAdsStateTracker*>{&started, &notReady, &revealed, &watched, &canceled})
        t->Run();
    source.StartRewardedVideo("shop");
    std::vector<std::string> names;
    for (const auto& [name, json] : sdk->Events())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"reward_start_succeeded", "reward_start", "reward_shown"}));
    EXPECT_EQ(LastParsed()["placement"], "shop");
    EXPECT_EQ(sdk->QueuedEventCount(), 0) << "each report is followed by a buffer send";
    watched.Dispose();
    source.StartRewardedVideo("shop");
    // Three events from the first show and two from the second, as the disposed watched tracker no
    // longer reports.
    EXPECT_EQ(EventCount(), 5);
}

} // namespace
} // namespace Tarnvale::Testing
