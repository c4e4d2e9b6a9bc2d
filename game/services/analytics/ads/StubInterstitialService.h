/*
 * Keeps one subject per advert stage and hands each out as an observable, so listeners can
 * subscribe but not push events. StartInterstitial feeds the request, reveal and dismissal
 * subjects; the other three exist to satisfy the interface. The fixed result decides both what a
 * start raises and what IsAvailable answers.
 */
#pragma once

#include "engine/di/Inject.h"
#include "engine/rx/Subject.h"
#include "game/services/analytics/ads/IInterstitialService.h"

namespace Tarnvale::Services::Analytics {

/// An interstitial service that shows nothing: every start reports its fixed result and, only for
/// Success, a reveal and a dismissal at once, all inside the call. Available only when the result
/// is Success and no start is in progress.
class StubInterstitialService final : public IInterstitialService {
public:
    using Interfaces = Engine::Interfaces<IInterstitialService>;

    // With NotReady, for example, each start raises one request event carrying NotReady and
    // nothing more.
    explicit StubInterstitialService(InterstitialStartResult startResult) : _startResult(startResult) {}

    Engine::Observable<InterstitialStartRequestedEventArgs> InterstitialStartRequestedAsObservable() const override {
        return _startRequested.AsObservable();
    }
    Engine::Observable<InterstitialHasRevealedEventArgs> InterstitialHasRevealedAsObservable() const override {
        return _hasRevealed.AsObservable();
    }
    // Subscribing works, but no code in this class raises the event; the same holds for clicks and
    // load failures.
    Engine::Observable<InterstitialRevealFailedEventArgs> InterstitialRevealFailedAsObservable() const override {
        return _revealFailed.AsObservable();
    }
    Engine::Observable<InterstitialClickedEventArgs> InterstitialClickedAsObservable() const override {
        return _clicked.AsObservable();
    }
    Engine::Observable<InterstitialDismissedEventArgs> InterstitialDismissedAsObservable() const override {
        return _dismissed.AsObservable();
    }
    Engine::Observable<InterstitialLoadFailedEventArgs> InterstitialLoadFailedAsObservable() const override {
        return _loadFailed.AsObservable();
    }

    // A handler that asks during a start gets false even for a Success stub; the answer turns true
    // again once the call has ended.
    bool IsAvailable() const override { return !_isStartInProgress && _startResult == InterstitialStartResult::Success; }
    InterstitialStartResult StartInterstitial(const std::optional<std::string>& placement) override;

private:
    InterstitialStartResult _startResult;
    // Held by a scoped flag in StartInterstitial, so it clears on return and on an exception
    // alike.
    bool _isStartInProgress = false;
    Engine::Subject<InterstitialStartRequestedEventArgs> _startRequested;
    Engine::Subject<InterstitialHasRevealedEventArgs> _hasRevealed;
    Engine::Subject<InterstitialRevealFailedEventArgs> _revealFailed;
    Engine::Subject<InterstitialClickedEventArgs> _clicked;
    Engine::Subject<InterstitialDismissedEventArgs> _dismissed;
    Engine::Subject<InterstitialLoadFailedEventArgs> _loadFailed;
};

} // namespace Tarnvale::Services::Analytics
