/*
 * Starts the counters and trackers it is given by calling Run on each; it holds them by shared
 * pointer and never disposes them itself.
 */
#include "game/services/analytics/app/AnalyticsStartup.h"

namespace Tarnvale::Services::Analytics {

AnalyticsStartup::AnalyticsStartup(std::vector<std::shared_ptr<IAppStateTracker>> appStateTrackers,
                                   std::vector<std::shared_ptr<IAdsStateTracker>> adsStateTrackers,
                                   std::shared_ptr<InterstitialsWatchCountWriteService> interstitialsWatchCountWriteService,
                                   std::shared_ptr<RewardedVideosWatchCountService> rewardedVideosWatchCountService)
    : _appStateTrackers(std::move(appStateTrackers)), _adsStateTrackers(std::move(adsStateTrackers)),
      _interstitialsWatchCountWriteService(std::move(interstitialsWatchCountWriteService)),
      _rewardedVideosWatchCountService(std::move(rewardedVideosWatchCountService)) {}

// Meant for a single call, as nothing guards against running the listeners twice.
void AnalyticsStartup::Run() {
    // The counters subscribe first, so they already listen when trackers such as AppStartTracker
    // report from inside their own Run.
    _interstitialsWatchCountWriteService->Run();
    _rewardedVideosWatchCountService->Run();
    for (const auto& tracker : _appStateTrackers)
        tracker->Run();
    for (const auto& tracker : _adsStateTrackers)
        tracker->Run();
}

} // namespace Tarnvale::Services::Analytics
