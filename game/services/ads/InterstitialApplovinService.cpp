/*
 * Binds the shared advert wrapper to interstitials: the constructor fixes the advert kind, and
 * readiness asks the SDK about that kind and this ad unit.
 */
#include "game/services/ads/InterstitialApplovinService.h"

namespace Tarnvale::Services::Ads {

InterstitialApplovinService::InterstitialApplovinService(std::shared_ptr<Engine::IAdMediationSdk> sdk,
                                                         std::shared_ptr<Engine::PlayerLoop> loop,
                                                         std::string adUnitId)
    : AdsWrapper(std::move(sdk), std::move(loop), std::move(adUnitId), Engine::AdMediationAdKind::Interstitial) {}

bool InterstitialApplovinService::IsRewardedAdReady() {
    // Asked afresh on every call, so two calls close together can differ.
    return Sdk()->IsAdReady(Engine::AdMediationAdKind::Interstitial, AD_UNIT_ID());
}

} // namespace Tarnvale::Services::Ads
