/*
 * Feeds scripted advert events into `RewardedAnalytics` and checks the reports that come out.
 * Tests emit on a wrapper's subjects, and the analytics, bridge and cloud doubles write to one
 * shared `CallLog`, so a single list shows what was sent and in which order. Connection probes
 * stay open in `connection->pending` until a test finishes them, which lets it choose the order in
 * which they end.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/analytics/RewardedAnalytics.h"
#include "tests/game/services/analytics/AnalyticsDoubles.h"

namespace Tarnvale::Testing {
namespace {

using namespace AnalyticsDoubles;
using Services::Analytics::RewardedAnalytics;

// The defaults describe a filled advert. Tests pass an empty network to get a null `ad_network` in
// the report, or an empty unit to suppress the revenue and impression forwards.
Engine::AdMediationAdInfo Info(std::string network = "StandInNetwork", std::string unit = "unit-r") {
    Engine::AdMediationAdInfo info;
    info.AdUnitIdentifier = std::move(unit);
    info.AdFormat = "REWARDED";
    info.NetworkName = std::move(network);
    info.Revenue = 0.012;
    info.WaterfallInfo = "W: filled";
    return info;
}

/// The funnel over both scripted wrappers, rewarded first.
class AdvertFunnelTest : public ::testing::Test {
protected:
    AdvertFunnelTest() {
        // One object fills three of the funnel's roles and shares `log` with the analytics double,
        // so calls to all of them land in the same ordered list.
        auto bridges = std::make_shared<RecordingBridges>(log);
        funnel = std::make_shared<RewardedAnalytics>(
            std::vector<std::shared_ptr<Services::Ads::IRewardedAnalytics>>{rewarded, interstitial},
            std::make_shared<RecordingAnalytics>(log), bridges, bridges, bridges, connection, "StandInMediation");
        // Subscribes to the wrappers and starts the first probe, so `pending` holds one entry
        // before any test body runs.
        funnel->Run();
    }
    ~AdvertFunnelTest() override {
        funnel->Dispose();
        // A probe left open holds the funnel's waiting coroutine, which holds the probe.
        for (auto& probe : connection->pending)
            probe.TrySetCanceled();
    }

    // Hands over the calls so far and leaves the list empty, so each check sees only what happened
    // since the previous one. `CloudParameters` is not cleared.
    std::vector<std::string> Take() { return std::exchange(log->Calls, {}); }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ScriptedWrapper> rewarded = std::make_shared<ScriptedWrapper>("rewarded", "unit-r");
    std::shared_ptr<ScriptedWrapper> interstitial = std::make_shared<ScriptedWrapper>("interstitial", "unit-i");
    std::shared_ptr<ScriptedConnection> connection = std::make_shared<ScriptedConnection>();
    std::shared_ptr<RewardedAnalytics> funnel;
};

TEST_F(AdvertFunnelTest, OneRewardedAdvertReportsItsFourStagesWithRevenueAndImpression) {
    ASSERT_EQ(connection->pending.size(), 1u) << "Run probes once";
    rewarded->LoadedSubject.OnNext({Info(), "init"});
    rewarded->Displayed.OnNext({Info(), "shop"});
    rewarded->FinishedSubject.OnNext({Info(), "shop"});
    rewarded->Hidden.OnNext({Info(), "shop"});
    // The shared start of each event's JSON, cut off just before the value of `result`. Reports
    // are compared as text, so the order of their members counts: `ad_network` precedes
    // `placement` in the first event and follows it in the others.
    const std::string head = R"({"ad_type":"rewarded","result":)";
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "event video_ads_available " + head + R"("success","connection":1,"ad_network":"StandInNetwork","placement":"init"})",
                          "send",
                          "event video_ads_started " + head + R"("start","connection":1,"placement":"shop","ad_network":"StandInNetwork"})",
                          "send", "cloud ad_impression",
                          "event video_ads_watch " + head + R"("watched","connection":1,"placement":"shop","ad_network":"StandInNetwork"})",
                          "send", "fb StandInNetwork",
                          R"(af {"AdType":"rewarded","AdUnitId":"unit-r","Currency":"USD","NetworkName":"StandInNetwork","Placement":"shop","Revenue":0.012})",
                          "event reward_close " + head + R"("success","connection":1,"placement":"shop","ad_network":"StandInNetwork","message":"W: filled"})",
                          "send"}));
    // One probe from `Run` plus one for each of the four reports. None has finished yet, so the
    // `connection` of 1 in the events above is the funnel's starting value.
    EXPECT_EQ(connection->pending.size(), 5u) << "each report starts a probe";
    ASSERT_EQ(log->CloudParameters.size(), 1u);
    const Services::Cloud::FirebaseEventParameters impression{{"ad_platform", std::string("StandInMediation")},
                                                              {"ad_source", std::string("StandInNetwork")},
                                                              {"ad_unit_name", std::string("unit-r")},
                                                              {"ad_format", std::string("REWARDED")},
                                                              {"value", 0.012},
                                                              {"currency", std::string("USD")}};
    EXPECT_EQ(log->CloudParameters[0], impression);
}

TEST_F(AdvertFunnelTest, FailuresReportTwoEventsAndOneBufferSend) {
    Engine::AdMediationErrorInfo display{Engine::AdMediationErrorInfo::DisplayFailed, "could not show", ""};
    // The empty network name must appear as JSON null, not as an empty string.
    rewarded->DisplayFailed.OnNext({Info(""), display, "revive"});
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          R"(event video_ads_started {"ad_type":"rewarded","result":"canceled","connection":1,"placement":"revive","ad_network":null,"message":"could not show"})",
                          R"(event reward_start_failed {"ad_type":"rewarded","result":"fail","connection":1,"placement":"revive","ad_network":null,"message":"could not show"})",
                          "send"}));
    // A failed load carries no advert info, so `ad_network` is filled from the error's third field
    // and `message` from its second.
    Engine::AdMediationErrorInfo load{Engine::AdMediationErrorInfo::NoFill, "No fill", "Waterfall 'INTER'"};
    interstitial->LoadFailed.OnNext({load, "interstitital"});
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          R"(event video_ads_available {"ad_type":"interstitial","result":"not_available","connection":1,"placement":"interstitital","ad_network":"Waterfall 'INTER'","message":"No fill"})",
                          R"(event reward_load_failed {"ad_type":"interstitial","result":"fail","connection":1,"placement":"interstitital","ad_network":"Waterfall 'INTER'","message":"No fill"})",
                          "send"}));
}

TEST_F(AdvertFunnelTest, ConnectionIsTheLastFinishedProbeAndAnErrorKeepsIt) {
    rewarded->LoadedSubject.OnNext({Info(), "init"});
    rewarded->LoadedSubject.OnNext({Info(), "init"});
    ASSERT_EQ(connection->pending.size(), 3u);
    // Entry 0 is the probe from `Run`, 1 and 2 belong to the two loads. Probe 1 finishes first and
    // sets 0, then the older probe 0 finishes and sets 1. Probe 2 fails and leaves the 1 in place.
    connection->pending[1].TrySetResult(false);
    EXPECT_EQ(funnel->CachedConnectionState(), 0);
    connection->pending[0].TrySetResult(true);
    EXPECT_EQ(funnel->CachedConnectionState(), 1) << "the later to finish wins";
    connection->pending[2].TrySetException(std::make_exception_ptr(std::runtime_error("probe broke")));
    EXPECT_EQ(funnel->CachedConnectionState(), 1);
}

TEST_F(AdvertFunnelTest, APayoutWithoutAdUnitSkipsTheForwardsAndNothingIsReportedAfterDispose) {
    rewarded->FinishedSubject.OnNext({Info("N", ""), "shop"});
    rewarded->Displayed.OnNext({Info("N", ""), "shop"});
    const auto calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "send"), 2);
    // Two reports of one event and one send each. With an ad unit the payout would add the `fb`
    // and `af` calls and the display the `cloud` one, seven in all.
    EXPECT_EQ(calls.size(), 4u) << "no revenue forwards and no impression";
    // The fixture's destructor disposes the funnel again, so a second `Dispose` has to be
    // harmless.
    funnel->Dispose();
    rewarded->LoadedSubject.OnNext({Info(), "init"});
    EXPECT_TRUE(Take().empty());
}

} // namespace
} // namespace Tarnvale::Testing
