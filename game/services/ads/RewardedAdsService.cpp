/*
 * Runs one rewarded advert at a time, from the request through the bridge to its completion call.
 * The active flag and the time service's pause are taken together before the bridge is called and
 * given back together once it reports. Results go out last, through the subject that also carries
 * refusals.
 */
#include "game/services/ads/RewardedAdsService.h"

#include "engine/core/Exceptions.h"

namespace Tarnvale::Services::Ads {

RewardedAdsService::RewardedAdsService(std::shared_ptr<Core::TimeService> timeService,
                                       std::shared_ptr<IApplovinService> applovinService,
                                       std::shared_ptr<Analytics::IRewardedVideoService> rewardedAnalytics)
    : _timeService(std::move(timeService)), _applovinService(std::move(applovinService)),
      _rewardedAnalytics(std::move(rewardedAnalytics)) {
    if (!_timeService || !_applovinService || !_rewardedAnalytics)
        throw Engine::ArgumentNullException("RewardedAdsService needs the time service, the bridge and the analytics");
}

RewardedAdsService::~RewardedAdsService() { *_alive = false; }

bool RewardedAdsService::CanShowRewardedAd() const {
    return _applovinService->IsRewardedAdReady() && !_isRewardedAdActive;
}

bool RewardedAdsService::ShowRewardedAd(const Core::ScriptableId& id, const std::string& location) {
    _clickedSubject.OnNext({RewardedAdResultState::Clicked, id, location});
    if (!CanShowRewardedAd()) {
        _resultShownSubject.OnNext({RewardedAdResultState::Failed, id, location});
        return false;
    }
    _isRewardedAdActive = true;
    _timeService->Pause();
    // Captured weakly on purpose: a shared copy in the callback would keep the flag alive, and
    // expired() could not tell that the service is gone.
    std::weak_ptr<bool> alive = _alive;
    std::shared_ptr<Core::TimeService> time = _timeService;
    _applovinService->ShowRewardedAd(
        [this, alive, time, id, location](bool showed) {
            // Must precede any use of `this`, which dangles once the service is destroyed; only
            // the captured `time` is used here.
            if (alive.expired()) {
                // The level went while its advert was up: the next one must not start frozen.
                time->Resume();
                return;
            }
            _rewardedAnalytics->StartRewardedVideo(location);
            OnRewardedAdResult(showed, id, location);
        },
        location);
    _showSubject.OnNext({RewardedAdResultState::Available, id, location});
    return true;
}

void RewardedAdsService::OnRewardedAdResult(bool result, const Core::ScriptableId& id, const std::string& location) {
    // Cleared before publishing, so a subscriber that asks for another advert from its result
    // handler is not refused because of this one.
    _isRewardedAdActive = false;
    _timeService->Resume();
    _resultShownSubject.OnNext({result ? RewardedAdResultState::Success : RewardedAdResultState::Failed, id, location});
}

} // namespace Tarnvale::Services::Ads
