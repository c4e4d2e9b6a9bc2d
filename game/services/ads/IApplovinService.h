#pragma once

#include <functional>
#include <string>

#include "engine/rx/IDisposable.h"
#include "game/services/ads/IRewardedAnalytics.h"

namespace Tarnvale::Services::Ads {

/// An advert wrapper over the ad-mediation SDK: one advert loading or loaded at a time, failed
/// loads retried, and one completion call per show. Main thread.
class IAdsWrapper : public IRewardedAnalytics, public Engine::IDisposable {
public:
    /// Takes the SDK's notifications and loads the first advert; called once the SDK started well.
    virtual void Init() = 0;
    virtual bool IsRewardedAdReady() = 0;
    /// Shows an advert at the placement `location`; `rewardShowed` is called once when it ends (true
    /// when it paid out). Callers ask only after `IsRewardedAdReady()`; before `Init` only the
    /// before-advert notification and the placement change happen.
    virtual void ShowRewardedAd(std::function<void(bool)> rewardShowed, const std::string& location) = 0;
};

/// The rewarded-advert wrapper.
class IApplovinService : public IAdsWrapper {};

/// The interstitial-advert wrapper.
class IInterstitialApplovinService : public IAdsWrapper {};

} // namespace Tarnvale::Services::Ads
