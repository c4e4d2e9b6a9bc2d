#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/di/Inject.h"
#include "game/persistence/IExtraAutoSaveSources.h"
#include "game/services/ads/IRewardedAnalytics.h"

namespace Tarnvale::Standins {

/// Least form of the extra auto-save's sources as far as the guided progression goes (no flow
/// yet); the before-advert streams are both advert wrappers'.
class ExtraAutoSaveSources : public Persistence::IExtraAutoSaveSources {
public:
    using Inject = Engine::Inject<Engine::All<Services::Ads::IRewardedAnalytics>>;
    using Interfaces = Engine::Interfaces<Persistence::IExtraAutoSaveSources>;
    explicit ExtraAutoSaveSources(std::vector<std::shared_ptr<Services::Ads::IRewardedAnalytics>> adServices)
        : _adServices(std::move(adServices)) {}
    Engine::Observable<Engine::Unit> FindTutorialStepEndAsObservable() override { return {}; }
    std::vector<Engine::Observable<Engine::Unit>> BeforeAdsStartedAsObservables() override {
        std::vector<Engine::Observable<Engine::Unit>> streams;
        for (const auto& service : _adServices)
            streams.push_back(service->BeforeAdsStarted());
        return streams;
    }

private:
    std::vector<std::shared_ptr<Services::Ads::IRewardedAnalytics>> _adServices;
};

} // namespace Tarnvale::Standins
