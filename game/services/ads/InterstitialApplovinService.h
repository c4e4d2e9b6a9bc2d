#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/services/ads/AdsWrapper.h"

namespace Tarnvale::Services::Ads {

/// The interstitial-advert wrapper: readiness is the SDK's alone; pays on the SDK's revenue
/// notification, at the next frame.
class InterstitialApplovinService final : public AdsWrapper<IInterstitialApplovinService> {
public:
    using Inject = Engine::Inject<Engine::IAdMediationSdk, Engine::PlayerLoop>;
    using Interfaces = Engine::Interfaces<IInterstitialApplovinService, IRewardedAnalytics>;

    InterstitialApplovinService(std::shared_ptr<Engine::IAdMediationSdk> sdk, std::shared_ptr<Engine::PlayerLoop> loop,
                                std::string adUnitId);

    void Init() override { InitWrapper(); }
    bool IsRewardedAdReady() override;
};

} // namespace Tarnvale::Services::Ads
