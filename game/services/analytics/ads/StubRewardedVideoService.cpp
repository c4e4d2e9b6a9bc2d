#include "game/services/analytics/ads/StubRewardedVideoService.h"

namespace Tarnvale::Services::Analytics {

namespace {
/// Clears the in-progress flag however the start ends (a subscriber may throw).
struct StartInProgress {
    bool& flag;
    explicit StartInProgress(bool& f) : flag(f) { flag = true; }
    ~StartInProgress() { flag = false; }
};
} // namespace

RewardedVideoStartResult StubRewardedVideoService::StartRewardedVideo(const std::optional<std::string>& placement) {
    StartInProgress progress(_isStartInProgress);
    if (_startRequested.HasObservers())
        _startRequested.OnNext(RewardedVideoStartRequestedEventArgs(this, _startResult, placement));
    if (_startResult == RewardedVideoStartResult::Success) {
        if (_hasRevealed.HasObservers())
            _hasRevealed.OnNext(RewardedVideoHasRevealedEventArgs(this, std::nullopt, placement));
        if (_dismissed.HasObservers())
            _dismissed.OnNext(RewardedVideoDismissedEventArgs(this, RewardedVideoShowResult::Watched, std::nullopt,
                                                              placement, std::nullopt));
    }
    return _startResult;
}

} // namespace Tarnvale::Services::Analytics
