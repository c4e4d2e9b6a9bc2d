/*
 * Supplies the streams that prompt the extra auto-save, from tutorial steps and from adverts.
 */
#include "game/startup/level/ExtraAutoSaveSources.h"

#include <utility>

#include "engine/rx/Operators.h"
#include "game/progression/TutorialFlow.h"

namespace Tarnvale::Startup {

ExtraAutoSaveSources::ExtraAutoSaveSources(std::shared_ptr<World::WorldObjectsService> world,
                                           std::vector<std::shared_ptr<Services::Ads::IRewardedAnalytics>> adServices)
    : _world(std::move(world)), _adServices(std::move(adServices)) {}

Engine::Observable<Engine::Unit> ExtraAutoSaveSources::FindTutorialStepEndAsObservable() {
    auto* flow = _world ? _world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
    // An empty Observable tells the caller that there is no flow yet, so it can ask again. A null
    // world gives the same answer.
    if (!flow)
        return {};
    // Drops the step info, as only the moment counts for saving.
    return flow->OnTutorialStepEndAsObservable().Select([](const Utils::Tutorial::TutorialStepInfo&) { return Engine::Unit{}; });
}

std::vector<Engine::Observable<Engine::Unit>> ExtraAutoSaveSources::BeforeAdsStartedAsObservables() {
    std::vector<Engine::Observable<Engine::Unit>> streams;
    // One stream per injected service, in their order; no services gives an empty list.
    for (const auto& service : _adServices)
        streams.push_back(service->BeforeAdsStarted());
    return streams;
}

} // namespace Tarnvale::Startup
