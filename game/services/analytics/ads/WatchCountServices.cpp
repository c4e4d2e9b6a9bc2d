#include "game/services/analytics/ads/WatchCountServices.h"

namespace Tarnvale::Services::Analytics {

InterstitialsWatchCountReadService::InterstitialsWatchCountReadService(std::shared_ptr<Core::IPrefsService> prefsService,
                                                                       std::string prefsKey)
    : _prefsService(std::move(prefsService)), _prefsKey(std::move(prefsKey)) {}

int InterstitialsWatchCountReadService::GetWatchCount() const { return _prefsService->GetInt(_prefsKey, 0); }

InterstitialsWatchCountWriteService::InterstitialsWatchCountWriteService(
    std::shared_ptr<Core::IPrefsService> prefsService, std::shared_ptr<IInterstitialService> interstitialService,
    std::string prefsKey)
    : _prefsService(std::move(prefsService)), _prefsKey(std::move(prefsKey)),
      _interstitialService(std::move(interstitialService)) {}

void InterstitialsWatchCountWriteService::Run() {
    Engine::AddTo(_interstitialService->InterstitialDismissedAsObservable().Subscribe(
                      [this](const InterstitialDismissedEventArgs&) {
                          _prefsService->SetInt(_prefsKey, _prefsService->GetInt(_prefsKey, 0) + 1);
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
                          if (args.ShowResult() == RewardedVideoShowResult::Watched)
                              _prefsService->SetInt(_prefsKey, _prefsService->GetInt(_prefsKey, 0) + 1);
                      }),
                  _subscriptions);
}

} // namespace Tarnvale::Services::Analytics
