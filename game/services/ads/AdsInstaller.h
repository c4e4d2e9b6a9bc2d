#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Services::Ads {

/// Level scene: the level's `RewardedAdsService` (under its own type and IDisposable), over the
/// run-wide rewarded wrapper.
class AdsInstaller : public Engine::ComponentInstaller {
public:
    AdsInstaller() = default;
    AdsInstaller(const AdsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<AdsInstaller>& Fields();
};

} // namespace Tarnvale::Services::Ads
