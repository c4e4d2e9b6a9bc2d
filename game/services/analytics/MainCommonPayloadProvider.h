#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/platform/IUtcClock.h"
#include "engine/sdk/INetworkReachability.h"
#include "game/core/services/app/AppGlobalTimerService.h"
#include "game/core/services/app/AppInstallDateTimeService.h"
#include "game/core/services/app/AppSessionService.h"
#include "game/services/analytics/ICommonPayloadProvider.h"
#include "game/services/analytics/ads/WatchCountServices.h"

namespace Tarnvale::Services::Analytics {

/// The payload of every event of the run: session number and seconds, install day ("reg_day",
/// "dd.MM.yyyy" in UTC) and its Unix seconds, whole days since install rounded up, total seconds
/// played, the two advert watch counts and whether the network is reachable.
class MainCommonPayloadProvider final : public ICommonPayloadProvider {
public:
    using Inject = Engine::Inject<Core::AppInstallDateTimeService, Core::AppSessionService, Core::AppGlobalTimerService,
                                  InterstitialsWatchCountReadService, RewardedVideosWatchCountService,
                                  Engine::IUtcClock, Engine::INetworkReachability>;

    MainCommonPayloadProvider(std::shared_ptr<Core::AppInstallDateTimeService> appInstallDateTimeService,
                              std::shared_ptr<Core::AppSessionService> appSessionService,
                              std::shared_ptr<Core::AppGlobalTimerService> appGlobalTimerService,
                              std::shared_ptr<InterstitialsWatchCountReadService> interstitialsWatchCountReadService,
                              std::shared_ptr<RewardedVideosWatchCountService> rewardedVideosWatchCountService,
                              std::shared_ptr<Engine::IUtcClock> utcClock,
                              std::shared_ptr<Engine::INetworkReachability> networkReachability);

    void AddPayload(AnalyticsMessage& commonPayload) override;

    /// "dd.MM.yyyy" of the UTC date of `time`.
    static std::string FormatDate(Engine::IUtcClock::TimePoint time);
    /// (to - from) in days, rounded up: 0 at the same moment, 1 within the first 24 hours after.
    static int DaysRoundedUp(Engine::IUtcClock::TimePoint from, Engine::IUtcClock::TimePoint to);

private:
    std::shared_ptr<Core::AppInstallDateTimeService> _appInstallDateTimeService;
    std::shared_ptr<Core::AppSessionService> _appSessionService;
    std::shared_ptr<Core::AppGlobalTimerService> _appGlobalTimerService;
    std::shared_ptr<InterstitialsWatchCountReadService> _interstitialsWatchCountReadService;
    std::shared_ptr<RewardedVideosWatchCountService> _rewardedVideosWatchCountService;
    std::shared_ptr<Engine::IUtcClock> _utcClock;
    std::shared_ptr<Engine::INetworkReachability> _networkReachability;
};

} // namespace Tarnvale::Services::Analytics
