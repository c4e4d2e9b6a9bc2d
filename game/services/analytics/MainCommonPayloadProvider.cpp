/*
 * Fills the run-wide part of the common payload from the app, advert, clock and network services.
 * Nothing is cached here: each AddPayload call reads the services again, so the counters and times
 * match the moment of the event. The two static helpers turn time points into the install date
 * text and the count of days since install.
 */
#include "game/services/analytics/MainCommonPayloadProvider.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/services/analytics/CommonAnalytics.h"

namespace Tarnvale::Services::Analytics {

MainCommonPayloadProvider::MainCommonPayloadProvider(
    std::shared_ptr<Core::AppInstallDateTimeService> appInstallDateTimeService,
    std::shared_ptr<Core::AppSessionService> appSessionService,
    std::shared_ptr<Core::AppGlobalTimerService> appGlobalTimerService,
    std::shared_ptr<InterstitialsWatchCountReadService> interstitialsWatchCountReadService,
    std::shared_ptr<RewardedVideosWatchCountService> rewardedVideosWatchCountService,
    std::shared_ptr<Engine::IUtcClock> utcClock, std::shared_ptr<Engine::INetworkReachability> networkReachability)
    : _appInstallDateTimeService(std::move(appInstallDateTimeService)), _appSessionService(std::move(appSessionService)),
      _appGlobalTimerService(std::move(appGlobalTimerService)),
      _interstitialsWatchCountReadService(std::move(interstitialsWatchCountReadService)),
      _rewardedVideosWatchCountService(std::move(rewardedVideosWatchCountService)), _utcClock(std::move(utcClock)),
      _networkReachability(std::move(networkReachability)) {}

std::string MainCommonPayloadProvider::FormatDate(Engine::IUtcClock::TimePoint time) {
    using namespace std::chrono;
    // Flooring to days gives the calendar date in UTC, and rounds down before 1970 too, where a
    // plain cast would land on the next day.
    const year_month_day date{floor<days>(time)};
    char text[16];
    // Day and month are padded to two digits: 7 March 2024 gives "07.03.2024", ten characters that
    // fit the buffer with their terminator.
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

int MainCommonPayloadProvider::DaysRoundedUp(Engine::IUtcClock::TimePoint from, Engine::IUtcClock::TimePoint to) {
    // The division is done in double so that a part of a day survives for the rounding. 25 hours
    // are 90000 / 86400 = 1.04, which gives 2, while exactly 24 hours give 1. If `to` is an hour
    // before `from`, -0.04 rounds up to 0; 25 hours before gives -1.
    const double days = std::chrono::duration<double>(to - from).count() / 86400.0;
    return static_cast<int>(std::ceil(days));
}

void MainCommonPayloadProvider::AddPayload(AnalyticsMessage& commonPayload) {
    using M = CommonAnalytics::Messages;
    const auto now = _utcClock->UtcNow();
    commonPayload.Add(M::SessionCount, _appSessionService->GetSessionNumber());
    commonPayload.Add(M::SessionSeconds, _appSessionService->GetSecondsPassedSession());
    // Read once, so the date, the timestamp and the day count all describe the same install
    // moment.
    const auto install = _appInstallDateTimeService->GetAppInstallUtcDateTime();
    commonPayload.Add(M::AppInstallDate, FormatDate(install));
    // Fractions of a second are dropped downwards, so 10.9 seconds after the epoch is sent as 10.
    const std::int64_t installSeconds =
        std::chrono::floor<std::chrono::seconds>(install.time_since_epoch()).count();
    commonPayload.Add(M::AppInstallTimestamp, installSeconds);
    commonPayload.Add(M::DaysAfterAppInstall, DaysRoundedUp(install, now));
    commonPayload.Add(M::TotalGameplaySeconds, _appGlobalTimerService->GetSecondsPassedGlobal());
    commonPayload.Add(M::InterstitialWatchCount, _interstitialsWatchCountReadService->GetWatchCount());
    commonPayload.Add(M::RewardedVideoWatchCount, _rewardedVideosWatchCountService->GetWatchCount());
    commonPayload.Add(M::HasInternet,
                      _networkReachability->InternetReachability() != Engine::NetworkReachability::NotReachable);
}

} // namespace Tarnvale::Services::Analytics
