/*
 * Plays a whole interstitial start inside one call, telling subscribers of each stage in order
 * before the result is returned.
 */
#include "game/services/analytics/ads/StubInterstitialService.h"

#include "engine/core/ScopedFlag.h"

namespace Tarnvale::Services::Analytics {

InterstitialStartResult StubInterstitialService::StartInterstitial(const std::optional<std::string>& placement) {
    // A subscriber may throw; the flag still clears.
    Engine::ScopedFlag progress(_isStartInProgress);
    // Raised for every result, refused starts included. The args are built only when someone
    // listens.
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
