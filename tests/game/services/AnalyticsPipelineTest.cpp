#include <chrono>

#include "game/services/analytics/AppMetricaActivator.h"
#include "game/services/analytics/DictionaryPool.h"
#include "game/services/analytics/LogAnalyticsServiceDecorator.h"
#include "tests/game/services/ServicesFixture.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services::Analytics;

// The payload at the install moment, when elapsed times, days and watch counts are still zero. It
// is compared as text, so key order and spacing matter too; 1741132800 is midnight UTC on 5 March
// 2025.
constexpr const char* FreshPayload =
    R"({"session_count":1,"session_seconds":0,"reg_day":"05.03.2025","reg_day_ts":1741132800,)"
    R"("days_in_game":0,"total_seconds":0,"total_inter":0,"total_reward":0,"has_internet":true})";

class AnalyticsPipeline : public AnalyticsFixture {};

TEST_F(AnalyticsPipeline, AnEventWithoutParametersCarriesOnlyTheCommonPayload) {
    StartRun();
    analytics->ReportEvent("app_start");
    ASSERT_EQ(EventCount(), 1);
    EXPECT_EQ(LastName(), "app_start");
    EXPECT_EQ(LastJson(), std::string(R"({"common_payload":)") + FreshPayload + "}");
}

// The 64-bit value lies beyond the range of a 32-bit int, and the raw string shows the quotes and
// line break in their escaped JSON form. The final count of 5 proves that the common payload was
// not added to the caller's own message.
TEST_F(AnalyticsPipeline, ParametersComeBeforeTheCommonPayloadWithTheirTypes) {
    StartRun();
    AnalyticsMessage message;
    message.Add("is_focused", false);
    message.Add("level", 3);
    message.Add("big", std::int64_t{5000000000});
    message.Add("name", "Saw \"mill\"\n");
    message.Add("placement", nullptr);
    analytics->ReportEvent("application_focus", &message);
    EXPECT_EQ(LastJson(), std::string(R"({"is_focused":false,"level":3,"big":5000000000,"name":"Saw \"mill\"\n",)") +
                              R"("placement":null,"common_payload":)" + FreshPayload + "}");
    EXPECT_EQ(message.Count(), 5u);
}

// The values change after StartRun, so the payload has to read them at the report. The 2.5 seconds
// come out as 2 because the fraction is cut off.
TEST_F(AnalyticsPipeline, PayloadShowsCurrentCountersAndConnectivity) {
    StartRun();
    prefs->SetInt("InterstitialsWatchCount", 4);
    prefs->SetInt("RewardedVideosWatchCount", 7);
    reachability->SetInternetReachability(Engine::NetworkReachability::NotReachable);
    loop.Step(25); // 2.5 s of game time
    analytics->ReportEvent("healthcheck");
    const auto payload = LastParsed()["common_payload"];
    EXPECT_EQ(payload["total_inter"], 4);
    EXPECT_EQ(payload["total_reward"], 7);
    EXPECT_EQ(payload["has_internet"], false);
    EXPECT_EQ(payload["session_seconds"], 2);
    EXPECT_EQ(payload["total_seconds"], 2);
    EXPECT_EQ(payload.size(), 9u);
}

// The caller's key collides with the one the service adds itself, and the failure comes before the
// event reaches the SDK.
TEST_F(AnalyticsPipeline, AMessageHoldingCommonPayloadFailsAndSendsNothing) {
    StartRun();
    AnalyticsMessage message;
    message.Add("common_payload", 1);
    EXPECT_THROW(analytics->ReportEvent("x", &message), Engine::ArgumentException);
    EXPECT_EQ(EventCount(), 0);
}

class ExtraProvider final : public ICommonPayloadProvider {
public:
    explicit ExtraProvider(const char* key) : _key(key) {}
    void AddPayload(AnalyticsMessage& payload) override { payload.Add(_key, "x"); }

private:
    const char* _key;
};

TEST_F(AnalyticsPipeline, ProvidersAddTheirKeysInStorageOrderUntilRemoved) {
    StartRun();
    auto level = std::make_shared<ExtraProvider>("world");
    storage->AddPayloadProvider(level);
    analytics->ReportEvent("game_start");
    EXPECT_NE(LastJson().find(R"("has_internet":true,"world":"x"})"), std::string::npos) << LastJson();
    storage->RemovePayloadProvider(level);
    storage->RemovePayloadProvider(level);
    analytics->ReportEvent("game_start");
    EXPECT_EQ(LastParsed()["common_payload"].size(), 9u);

    // The main payload already holds session_count, so a second provider adding it makes the
    // report throw instead of replacing the value.
    storage->AddPayloadProvider(std::make_shared<ExtraProvider>("session_count"));
    EXPECT_THROW(analytics->ReportEvent("game_start"), Engine::ArgumentException);
}

TEST_F(AnalyticsPipeline, ReportingReturnsEveryPooledMapEmpty) {
    StartRun();
    analytics->ReportEvent("warm_up");
    using Pool = DictionaryPool<std::string, AnalyticsValue>;
    // The first report fills the pool; an equal count after the second means that the maps it
    // borrowed came back.
    const auto spare = Pool::SpareCount();
    EXPECT_GE(spare, 3u);
    analytics->ReportEvent("again");
    EXPECT_EQ(Pool::SpareCount(), spare);
    // Each pass leaves an entry in the map before the scope ends and returns it, so a later draw
    // would meet that entry if the map were not cleared.
    for (std::size_t i = 0; i < spare; ++i) {
        PooledAnalyticsMessage map;
        EXPECT_TRUE(map->Empty());
        map->Add("left", 1);
    }
    PooledAnalyticsMessage map;
    EXPECT_TRUE(map->Empty());
}

struct DayRow {
    const char* name;
    double secondsAfterInstall;
    int daysInGame;
};

class InstallDayBoundary : public AnalyticsFixture, public ::testing::WithParamInterface<DayRow> {};

// A started day counts as a whole one: 86400 seconds are one day, 86401 are two, and 172800.5 are
// already three. The install day stays fixed while the clock moves.
TEST_P(InstallDayBoundary, DaysInGameRoundUpWhileInstallDayStays) {
    StartRun();
    clock->SetUnixSeconds(static_cast<double>(InstallUnixSeconds) + GetParam().secondsAfterInstall);
    analytics->ReportEvent("healthcheck");
    const auto payload = LastParsed()["common_payload"];
    EXPECT_EQ(payload["days_in_game"], GetParam().daysInGame);
    EXPECT_EQ(payload["reg_day"], "05.03.2025");
    EXPECT_EQ(payload["reg_day_ts"], InstallUnixSeconds);
}

INSTANTIATE_TEST_SUITE_P(Payload, InstallDayBoundary,
                         ::testing::Values(DayRow{"install_moment", 0, 0}, DayRow{"one_second_later", 1, 1},
                                           DayRow{"exactly_one_day", 86400, 1}, DayRow{"just_past_one_day", 86401, 2},
                                           DayRow{"exactly_two_days", 172800, 2}, DayRow{"past_two_days", 172800.5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Adding 86399 seconds gives the last second of the day, and 86400 opens the next. The case of -1
// needs rounding down, not toward zero, to land in 1969.
TEST(MainCommonPayloadProviderFormat, InstallDateIsTheUtcDayWithTwoDigitDayAndMonth) {
    using Engine::IUtcClock;
    EXPECT_EQ(MainCommonPayloadProvider::FormatDate(IUtcClock::FromUnixSeconds(1741132800 + 86399)), "05.03.2025");
    EXPECT_EQ(MainCommonPayloadProvider::FormatDate(IUtcClock::FromUnixSeconds(1741132800 + 86400)), "06.03.2025");
    EXPECT_EQ(MainCommonPayloadProvider::FormatDate(IUtcClock::FromUnixSeconds(-1)), "31.12.1969");
}

// The first activation leaves a mark in the preferences, and its presence turns the next one into
// an update. Opening the file in a new PlayerPrefs proves that the mark was written out and not
// just held in memory.
TEST_F(AnalyticsPipeline, FirstActivationIsNoUpdateAndLaterOnesAre) {
    AppMetricaActivator activator(sdk, playerPrefs, "5f0c3c9e-2b7a-4d1e-9a53-7c1f2e8b4d60");
    activator.Activate("user-1");
    ASSERT_TRUE(sdk->Config());
    EXPECT_FALSE(sdk->Config()->FirstActivationAsUpdate);
    EXPECT_EQ(sdk->Config()->UserProfileId, "user-1");
    EXPECT_EQ(sdk->Config()->SessionTimeoutSeconds, 300);
    EXPECT_TRUE(sdk->Config()->LogsEnabled);
    EXPECT_EQ(Engine::PlayerPrefs(temp / "prefs.json").GetInt("App_Metrica_FirstStart"), 1) << "saved to disk";

    auto nextRunSdk = std::make_shared<Engine::MobileAnalyticsStandIn>(sdkLog);
    AppMetricaActivator(nextRunSdk, playerPrefs, "key").Activate("user-1");
    EXPECT_TRUE(nextRunSdk->Config()->FirstActivationAsUpdate);
}

// The nested map is passed by pointer, so payload has to live until the text is made. A null
// message gives an empty text instead of empty braces.
TEST(LogAnalyticsServiceDecoratorText, ReadableFormNestsMaps) {
    AnalyticsMessage payload;
    payload.Add("n", 1);
    AnalyticsMessage message;
    message.Add("a", "text");
    message.Add("b", true);
    message.Add("c", nullptr);
    message.Add("common_payload", &payload);
    EXPECT_EQ(LogAnalyticsServiceDecorator::Readable(&message), "{a : text, b : True, c : null, common_payload : {n : 1}}");
    EXPECT_EQ(LogAnalyticsServiceDecorator::Readable(nullptr), "");
}

} // namespace
} // namespace Tarnvale::Testing
