/*
 * Holds a subject for each rewarded-video stage and exposes it as a read-only stream. One start
 * pushes through the request subject and, for Success, the reveal and dismissal subjects, all
 * before it returns. The result given at construction never changes, so repeated starts behave
 * alike.
 */
#pragma once

#include "engine/di/Inject.h"
#include "engine/rx/Subject.h"
#include "game/services/analytics/ads/IInterstitialService.h"

namespace Tarnvale::Services::Analytics {

/// The rewarded-video counterpart: a Success start reveals and dismisses as Watched at once.
class StubRewardedVideoService final : public IRewardedVideoService {
public:
    using Interfaces = Engine::Interfaces<IRewardedVideoService>;

    // Any result but Success makes a service that is never available, yet still raises a request
    // event on each start.
    explicit StubRewardedVideoService(RewardedVideoStartResult startResult) : _startResult(startResult) {}

    Engine::Observable<RewardedVideoStartRequestedEventArgs> RewardedVideoStartRequestedAsObservable() const override {
        return _startRequested.AsObservable();
    }
    Engine::Observable<RewardedVideoHasRevealedEventArgs> RewardedVideoHasRevealedAsObservable() const override {
        return _hasRevealed.AsObservable();
    }
    // Nothing in this class raises it, nor the click and load-failed streams, so their subscribers
    // stay silent.
    Engine::Observable<RewardedVideoRevealFailedEventArgs> RewardedVideoRevealFailedAsObservable() const override {
        return _revealFailed.AsObservable();
    }
    Engine::Observable<RewardedVideoClickedEventArgs> RewardedVideoClickedAsObservable() const override {
        return _clicked.AsObservable();
    }
    Engine::Observable<RewardedVideoDismissedEventArgs> RewardedVideoDismissedAsObservable() const override {
        return _dismissed.AsObservable();
    }
    Engine::Observable<RewardedVideoLoadFailedEventArgs> RewardedVideoLoadFailedAsObservable() const override {
        return _loadFailed.AsObservable();
    }

    // False while StartRewardedVideo is running, so a handler of the dismissal event cannot yet
    // see the next video as available.
    bool IsAvailable() const override { return !_isStartInProgress && _startResult == RewardedVideoStartResult::Success; }
    RewardedVideoStartResult StartRewardedVideo(const std::optional<std::string>& placement) override;

private:
    RewardedVideoStartResult _startResult;
    // Set for the length of a start and cleared when the call is left, even by an exception.
    bool _isStartInProgress = false;
    Engine::Subject<RewardedVideoStartRequestedEventArgs> _startRequested;
    Engine::Subject<RewardedVideoHasRevealedEventArgs> _hasRevealed;
    Engine::Subject<RewardedVideoRevealFailedEventArgs> _revealFailed;
    Engine::Subject<RewardedVideoClickedEventArgs> _clicked;
    Engine::Subject<RewardedVideoDismissedEventArgs> _dismissed;
    Engine::Subject<RewardedVideoLoadFailedEventArgs> _loadFailed;
};

} // namespace Tarnvale::Services::Analytics
