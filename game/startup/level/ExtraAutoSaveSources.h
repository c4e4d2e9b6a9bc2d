#pragma once

#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "game/persistence/IExtraAutoSaveSources.h"
#include "game/services/ads/IRewardedAnalytics.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Startup {

/// The extra auto-save's sources of a level: the end stream of the level's first guided-progression
/// runner (looked up each frame until there is one, without allocating), and the before-advert
/// streams of both advert wrappers.
class ExtraAutoSaveSources : public Persistence::IExtraAutoSaveSources {
public:
    using Inject = Engine::Inject<World::WorldObjectsService, Engine::All<Services::Ads::IRewardedAnalytics>>;
    using Interfaces = Engine::Interfaces<Persistence::IExtraAutoSaveSources>;
    ExtraAutoSaveSources(std::shared_ptr<World::WorldObjectsService> world,
                         std::vector<std::shared_ptr<Services::Ads::IRewardedAnalytics>> adServices);

    Engine::Observable<Engine::Unit> FindTutorialStepEndAsObservable() override;
    std::vector<Engine::Observable<Engine::Unit>> BeforeAdsStartedAsObservables() override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
    std::vector<std::shared_ptr<Services::Ads::IRewardedAnalytics>> _adServices;
};

} // namespace Tarnvale::Startup
