/*
 * Sets the contract between whatever shows adverts and the code that listens to it. Each stage of
 * an advert has its own stream, and a start call also returns its result directly, so the caller
 * can act on it while trackers and watch counters follow the same start through the streams.
 * Listeners depend only on these interfaces, which lets a stub take the place of a real service.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/rx/Observable.h"
#include "game/services/analytics/ads/AdsEventArgs.h"

namespace Tarnvale::Services::Analytics {

/// Interstitial adverts as a stream of typed stage events, free of any advert SDK. Main thread.
/// Subscribers dispose their own subscriptions.
class IInterstitialService {
public:
    virtual ~IInterstitialService() = default;
    // The args carry the start result, so listeners can tell refused starts from successful ones.
    virtual Engine::Observable<InterstitialStartRequestedEventArgs> InterstitialStartRequestedAsObservable() const = 0;
    virtual Engine::Observable<InterstitialHasRevealedEventArgs> InterstitialHasRevealedAsObservable() const = 0;
    virtual Engine::Observable<InterstitialRevealFailedEventArgs> InterstitialRevealFailedAsObservable() const = 0;
    virtual Engine::Observable<InterstitialClickedEventArgs> InterstitialClickedAsObservable() const = 0;
    virtual Engine::Observable<InterstitialDismissedEventArgs> InterstitialDismissedAsObservable() const = 0;
    virtual Engine::Observable<InterstitialLoadFailedEventArgs> InterstitialLoadFailedAsObservable() const = 0;
    virtual bool IsAvailable() const = 0;
    // An empty placement means that the caller names none.
    virtual InterstitialStartResult StartInterstitial(const std::optional<std::string>& placement) = 0;
};

/// Rewarded videos as a stream of typed stage events. Main thread.
class IRewardedVideoService {
public:
    virtual ~IRewardedVideoService() = default;
    virtual Engine::Observable<RewardedVideoStartRequestedEventArgs> RewardedVideoStartRequestedAsObservable() const = 0;
    virtual Engine::Observable<RewardedVideoHasRevealedEventArgs> RewardedVideoHasRevealedAsObservable() const = 0;
    virtual Engine::Observable<RewardedVideoRevealFailedEventArgs> RewardedVideoRevealFailedAsObservable() const = 0;
    virtual Engine::Observable<RewardedVideoClickedEventArgs> RewardedVideoClickedAsObservable() const = 0;
    // Canceled and watched videos both arrive here; a listener must check ShowResult before it
    // counts a view.
    virtual Engine::Observable<RewardedVideoDismissedEventArgs> RewardedVideoDismissedAsObservable() const = 0;
    virtual Engine::Observable<RewardedVideoLoadFailedEventArgs> RewardedVideoLoadFailedAsObservable() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual RewardedVideoStartResult StartRewardedVideo(const std::optional<std::string>& placement) = 0;
};

/// Banner adverts: their clicks. Nothing implements it yet.
class IBannerService {
public:
    virtual ~IBannerService() = default;
    // Unlike the other streams it carries a shared pointer, which BannerClicked::Unwrap
    // dereferences.
    virtual Engine::Observable<std::shared_ptr<const BannerClickedEventArgs>> BannerClickedAsObservable() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

} // namespace Tarnvale::Services::Analytics
