/*
 * Keeps advert watch counts in the preferences store. The writers subscribe to dismissal events in
 * Run and raise the stored number, while GetWatchCount reads it back on each call, so no copy in
 * memory can go stale. The interstitial reader and writer are separate objects joined only by
 * their key: both must be given the same prefsKey.
 */
#include "game/services/analytics/ads/WatchCountServices.h"

#include <limits>

namespace Tarnvale::Services::Analytics {

namespace {
// A stored count at the int's top (a hand-edited preference) stays there instead of overflowing.
int NextWatchCount(const Core::IPrefsService& prefs, const std::string& key) {
    // A missing key reads as 0, so the first counted view stores 1; a stored 41 becomes 42.
    const int stored = prefs.GetInt(key, 0);
    return stored == std::numeric_limits<int>::max() ? stored : stored + 1;
}
} // namespace

InterstitialsWatchCountReadService::InterstitialsWatchCountReadService(std::shared_ptr<Core::IPrefsService> prefsService,
                                                                       std::string prefsKey)
    : _prefsService(std::move(prefsService)), _prefsKey(std::move(prefsKey)) {}

int InterstitialsWatchCountReadService::GetWatchCount() const { return _prefsService->GetInt(_prefsKey, 0); }

InterstitialsWatchCountWriteService::InterstitialsWatchCountWriteService(
    std::shared_ptr<Core::IPrefsService> prefsService, std::shared_ptr<IInterstitialService> interstitialService,
    std::string prefsKey)
    : _prefsService(std::move(prefsService)), _prefsKey(std::move(prefsKey)),
      _interstitialService(std::move(interstitialService)) {}

// Run it once per listening period: with two subscriptions, one dismissal would add two.
void InterstitialsWatchCountWriteService::Run() {
    Engine::AddTo(_interstitialService->InterstitialDismissedAsObservable().Subscribe(
                      [this](const InterstitialDismissedEventArgs&) {
                          // Reads the store afresh for each dismissal, so the sum starts from the
                          // current value.
                          _prefsService->SetInt(_prefsKey, NextWatchCount(*_prefsService, _prefsKey));
                      }),
                  _subscriptions);
}

RewardedVideosWatchCountService::RewardedVideosWatchCountService(
    std::shared_ptr<Core::IPrefsService> prefsService, std::shared_ptr<IRewardedVideoService> rewardedVideoService,
    std::string prefsKey)
    : _prefsService(std::move(prefsService)), _prefsKey(std::move(prefsKey)),
      _rewardedVideoService(std::move(rewardedVideoService)) {}

int RewardedVideosWatchCountService::GetWatchCount() const { return _prefsService->GetInt(_prefsKey, 0); }

void RewardedVideosWatchCountService::Run() {
    Engine::AddTo(_rewardedVideoService->RewardedVideoDismissedAsObservable().Subscribe(
                      [this](const RewardedVideoDismissedEventArgs& args) {
                          // Canceled and None dismissals leave the count as it was.
                          if (args.ShowResult() == RewardedVideoShowResult::Watched)
                              _prefsService->SetInt(_prefsKey, NextWatchCount(*_prefsService, _prefsKey));
                      }),
                  _subscriptions);
}

} // namespace Tarnvale::Services::Analytics
