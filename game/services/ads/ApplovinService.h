#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/services/ads/AdsWrapper.h"

namespace Tarnvale::Services::Ads {

/// The rewarded-advert wrapper: not ready before `Init`; pays on the SDK's reward notification, at once.
class ApplovinService final : public AdsWrapper<IApplovinService> {
public:
    using Inject = Engine::Inject<Engine::IAdMediationSdk, Engine::PlayerLoop>;
    using Interfaces = Engine::Interfaces<IApplovinService, IRewardedAnalytics>;

    ApplovinService(std::shared_ptr<Engine::IAdMediationSdk> sdk, std::shared_ptr<Engine::PlayerLoop> loop,
                    std::string adUnitId);

    void Init() override;
    bool IsRewardedAdReady() override;
};

} // namespace Tarnvale::Services::Ads
