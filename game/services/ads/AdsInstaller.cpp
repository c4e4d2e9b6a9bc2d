#include "game/services/ads/AdsInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Services::Ads {

const Engine::FieldList<AdsInstaller>& AdsInstaller::Fields() {
    static const Engine::FieldList<AdsInstaller> fields = Engine::FieldList<AdsInstaller>("AdsInstaller");
    return fields;
}

void AdsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesAndSelfTo<RewardedAdsService>();
}

} // namespace Tarnvale::Services::Ads
