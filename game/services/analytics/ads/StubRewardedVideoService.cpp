/*
 * Carries a rewarded-video start from request to dismissal before it returns, so listeners have
 * seen every stage by the time the caller gets the result.
 */
#include "game/services/analytics/ads/StubRewardedVideoService.h"

#include "engine/core/ScopedFlag.h"

namespace Tarnvale::Services::Analytics {

RewardedVideoStartResult StubRewardedVideoService::StartRewardedVideo(const std::optional<std::string>& placement) {
    // A subscriber may throw; the flag still clears.
    Engine::ScopedFlag progress(_isStartInProgress);
    if (_startRequested.HasObservers())
        _startRequested.OnNext(RewardedVideoStartRequestedEventArgs(this, _startResult, placement));
    if (_startResult == RewardedVideoStartResult::Success) {
        if (_hasRevealed.HasObservers())
            _hasRevealed.OnNext(RewardedVideoHasRevealedEventArgs(this, std::nullopt, placement));
        // The show result is fixed to Watched, so a Success start with listeners running adds one
        // to the watch count and never reaches the Canceled filter.
        if (_dismissed.HasObservers())
            _dismissed.OnNext(RewardedVideoDismissedEventArgs(this, RewardedVideoShowResult::Watched, std::nullopt,
                                                              placement, std::nullopt));
    }
    return _startResult;
}

} // namespace Tarnvale::Services::Analytics
