/*
 * Fixes the shared advert wrapper to the rewarded kind and leaves loading, retries and payouts to
 * the base class.
 */
#include "game/services/ads/ApplovinService.h"

#include "engine/core/Log.h"

namespace Tarnvale::Services::Ads {

ApplovinService::ApplovinService(std::shared_ptr<Engine::IAdMediationSdk> sdk, std::shared_ptr<Engine::PlayerLoop> loop,
                                 std::string adUnitId)
    : AdsWrapper(std::move(sdk), std::move(loop), std::move(adUnitId), Engine::AdMediationAdKind::Rewarded) {}

void ApplovinService::Init() {
    InitWrapper();
    Engine::Log::Info("#Applovin Service initialized");
}

// The initialised check comes first, so the SDK is not asked before Init.
bool ApplovinService::IsRewardedAdReady() {
    return IsInitialized() && Sdk()->IsAdReady(Engine::AdMediationAdKind::Rewarded, AD_UNIT_ID());
}

} // namespace Tarnvale::Services::Ads
