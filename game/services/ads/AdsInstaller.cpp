/*
 * Binds the rewarded ads service and the interstitials service into the container, using two
 * authored settings. Both settings are checked before the first binding, so a failed install adds
 * nothing to the container.
 */
#include "game/services/ads/AdsInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/services/ads/InterstitialsRewardedAdsService.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Services::Ads {

const Engine::FieldList<AdsInstaller>& AdsInstaller::Fields() {
    static const Engine::FieldList<AdsInstaller> fields = Engine::FieldList<AdsInstaller>("AdsInstaller")
                                                              .Field("InterstitialId", &AdsInstaller::InterstitialId)
                                                              .Field("ConfigId", &AdsInstaller::ConfigId);
    return fields;
}

void AdsInstaller::InstallBindings(Engine::DiContainer& container) {
    if (!InterstitialId || ConfigId.empty()) {
        // The object's path is added when there is one, giving for example "AdsInstaller on
        // 'Root/Ads' needs its InterstitialId and ConfigId".
        const std::string where = GetGameObject() ? " on '" + GetGameObject()->Path() + "'" : "";
        throw Engine::InvalidOperationException("AdsInstaller" + where + " needs its InterstitialId and ConfigId");
    }
    container.BindInterfacesAndSelfTo<RewardedAdsService>();
    // The id is read now, and the factory below holds its own copy of `args` instead of a pointer
    // to this installer.
    InterstitialArgs args{InterstitialId->Id(), ConfigId};
    // A factory is used because the service needs `args`, which is passed to Instantiate by hand
    // and not bound in the container.
    container.Bind<InterstitialsRewardedAdsService, IInterstitialsRewardedAdsService, IInterstitialRateUs, Engine::IDisposable>()
        .FromMethod([args](Engine::DiContainer& c) { return c.Instantiate<InterstitialsRewardedAdsService>(args); });
}

} // namespace Tarnvale::Services::Ads
