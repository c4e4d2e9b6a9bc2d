#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include <vector>
#include "game/persistence/IExtraAutoSaveSources.h"
namespace Tarnvale::Standins {

/// Least form of the extra auto-save's sources: no guided-progression flow, no advert service.
class ExtraAutoSaveSources : public Persistence::IExtraAutoSaveSources {
public:
    using Interfaces = Engine::Interfaces<Persistence::IExtraAutoSaveSources>;
    Engine::Observable<Engine::Unit> FindTutorialStepEndAsObservable() override { return {}; }
    std::vector<Engine::Observable<Engine::Unit>> BeforeAdsStartedAsObservables() override { return {}; }
};

} // namespace Tarnvale::Standins
