#include "game/services/analytics/ads/StubInterstitialService.h"

namespace Tarnvale::Services::Analytics {

namespace {
/// Clears the in-progress flag however the start ends (a subscriber may throw).
struct StartInProgress {
    bool& flag;
    explicit StartInProgress(bool& f) : flag(f) { flag = true; }
    ~StartInProgress() { flag = false; }
};
} // namespace

InterstitialStartResult StubInterstitialService::StartInterstitial(const std::optional<std::string>& placement) {
    StartInProgress progress(_isStartInProgress);
    if (_startRequested.HasObservers())
        _startRequested.OnNext(InterstitialStartRequestedEventArgs(this, _startResult, placement));
    if (_startResult == InterstitialStartResult::Success) {
        if (_hasRevealed.HasObservers())
            _hasRevealed.OnNext(InterstitialHasRevealedEventArgs(this, std::nullopt, placement));
        if (_dismissed.HasObservers())
            _dismissed.OnNext(InterstitialDismissedEventArgs(this, std::nullopt, placement, std::nullopt));
    }
    return _startResult;
}

} // namespace Tarnvale::Services::Analytics
