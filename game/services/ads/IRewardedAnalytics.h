#pragma once

#include <string>
#include <tuple>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/sdk/AdMediationAdInfo.h"

namespace Tarnvale::Services::Ads {

/// An SDK advert record with the game's placement at the moment of the notification.
using AdInfoEvent = std::pair<Engine::AdMediationAdInfo, std::string>;
/// An SDK error record with the placement.
using AdErrorEvent = std::pair<Engine::AdMediationErrorInfo, std::string>;
/// A failed display: the advert, the error and the placement.
using AdDisplayFailedEvent = std::tuple<Engine::AdMediationAdInfo, Engine::AdMediationErrorInfo, std::string>;

/// The notification streams of one advert wrapper, read by the advert analytics and the extra
/// auto-save. Every stream is published on the main thread; subscribers dispose their own handles.
class IRewardedAnalytics {
public:
    virtual ~IRewardedAnalytics() = default;
    /// The wrapper's ad unit id (a build setting; never logged).
    virtual const std::string& AD_UNIT_ID() const = 0;
    /// "rewarded" or "interstitial".
    virtual const std::string& Type() const = 0;
    /// An advert is about to be shown (raised first on every show request).
    virtual Engine::Observable<Engine::Unit> BeforeAdsStarted() = 0;
    virtual Engine::Observable<AdInfoEvent> AdDisplayedEvent() = 0;
    virtual Engine::Observable<AdInfoEvent> Loaded() = 0;
    /// The advert paid out: the reward, or an interstitial's revenue.
    virtual Engine::Observable<AdInfoEvent> Finished() = 0;
    virtual Engine::Observable<AdErrorEvent> OnRewardedAdLoadFailed() = 0;
    /// The advert was closed.
    virtual Engine::Observable<AdInfoEvent> OnRewardAdHidden() = 0;
    virtual Engine::Observable<AdDisplayFailedEvent> FailedToDisplayEvent() = 0;
};

} // namespace Tarnvale::Services::Ads
