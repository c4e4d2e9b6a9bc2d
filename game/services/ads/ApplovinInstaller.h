#pragma once

#include <memory>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceIdAsset.h"

namespace Tarnvale::Services::Ads {

/// The run-wide advert bindings: both wrappers (their ad unit ids from the build settings
/// "RewardedAdUnitId" and "InterstitialAdUnitId"), the start-up with the scene's two saved-object
/// ids and "AdMediationPlatformName", every `IRewardedAnalytics` as one sequence, and the
/// interstitial timer's `InterstitialSharedTimeService`.
class ApplovinInstaller : public Engine::ComponentInstaller {
public:
    static constexpr const char* RewardedAdUnitIdSetting = "RewardedAdUnitId";
    static constexpr const char* InterstitialAdUnitIdSetting = "InterstitialAdUnitId";
    static constexpr const char* PlatformNameSetting = "AdMediationPlatformName";

    ApplovinInstaller() = default;
    ApplovinInstaller(const ApplovinInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for scopes made by code.
    void SetIds(std::shared_ptr<Persistence::PersistenceIdAsset> interstitialId,
                std::shared_ptr<Persistence::PersistenceIdAsset> rateUsId) {
        InterstitialId = std::move(interstitialId);
        RateUsId = std::move(rateUsId);
    }

    static const Engine::FieldList<ApplovinInstaller>& Fields();

    std::shared_ptr<Persistence::PersistenceIdAsset> InterstitialId;
    std::shared_ptr<Persistence::PersistenceIdAsset> RateUsId;
};

} // namespace Tarnvale::Services::Ads
