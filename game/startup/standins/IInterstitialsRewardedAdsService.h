#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/presentation/hud/IInterstitialScreenReference.h"

namespace Tarnvale::Standins {

/// The timed interstitial adverts of a level.
class IInterstitialsRewardedAdsService {
public:
    virtual ~IInterstitialsRewardedAdsService() = default;
    virtual void Init(Gameplay::Hud::IInterstitialScreenReference& screen) = 0;
    virtual Engine::Task<> Run(Engine::CancellationToken ct) = 0;
};

/// Least form: no interstitial is ever due.
class InterstitialsRewardedAdsService : public StandinService, public IInterstitialsRewardedAdsService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IInterstitialsRewardedAdsService>;
    explicit InterstitialsRewardedAdsService(std::shared_ptr<StandinCallLog> log)
        : StandinService(std::move(log), "InterstitialsRewardedAdsService") {}
    void Init(Gameplay::Hud::IInterstitialScreenReference&) override { Record("Init"); }
    Engine::Task<> Run(Engine::CancellationToken) override { return RecordAsync("Run"); }
};

} // namespace Tarnvale::Standins
