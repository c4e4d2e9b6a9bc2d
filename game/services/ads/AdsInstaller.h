#pragma once

#include <memory>
#include <string>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceIdAsset.h"

namespace Tarnvale::Services::Ads {

/// Level scene: the level's `RewardedAdsService` (under its own type and IDisposable) over the
/// run-wide rewarded wrapper, and `InterstitialsRewardedAdsService` (under its own type and its
/// interfaces) with the scene's saved-object id and config id.
class AdsInstaller : public Engine::ComponentInstaller {
public:
    AdsInstaller() = default;
    AdsInstaller(const AdsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for scopes made by code.
    void SetInterstitialArgs(std::shared_ptr<Persistence::PersistenceIdAsset> interstitialId, std::string configId) {
        InterstitialId = std::move(interstitialId);
        ConfigId = std::move(configId);
    }

    static const Engine::FieldList<AdsInstaller>& Fields();

    std::shared_ptr<Persistence::PersistenceIdAsset> InterstitialId;
    std::string ConfigId;
};

} // namespace Tarnvale::Services::Ads
