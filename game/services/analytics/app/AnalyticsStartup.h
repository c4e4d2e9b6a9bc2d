#pragma once

#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "game/services/analytics/ads/AdsStateTrackers.h"
#include "game/services/analytics/ads/WatchCountServices.h"
#include "game/services/analytics/app/AppStateTrackers.h"

namespace Tarnvale::Services::Analytics {

/// Switches on the run-wide analytics listeners once, during start-up.
class AnalyticsStartup {
public:
    using Inject = Engine::Inject<Engine::All<IAppStateTracker>, Engine::All<IAdsStateTracker>,
                                  InterstitialsWatchCountWriteService, RewardedVideosWatchCountService>;

    AnalyticsStartup(std::vector<std::shared_ptr<IAppStateTracker>> appStateTrackers,
                     std::vector<std::shared_ptr<IAdsStateTracker>> adsStateTrackers,
                     std::shared_ptr<InterstitialsWatchCountWriteService> interstitialsWatchCountWriteService,
                     std::shared_ptr<RewardedVideosWatchCountService> rewardedVideosWatchCountService);

    /// Runs the two writing counters, then every app-state tracker, then every advert-state tracker,
    /// each in list order.
    void Run();

private:
    std::vector<std::shared_ptr<IAppStateTracker>> _appStateTrackers;
    std::vector<std::shared_ptr<IAdsStateTracker>> _adsStateTrackers;
    std::shared_ptr<InterstitialsWatchCountWriteService> _interstitialsWatchCountWriteService;
    std::shared_ptr<RewardedVideosWatchCountService> _rewardedVideosWatchCountService;
};

} // namespace Tarnvale::Services::Analytics
