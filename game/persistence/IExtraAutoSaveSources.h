#pragma once

#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Tarnvale::Persistence {

/// What the extra auto-save listens to, supplied by the level: the step ends of the level's
/// guided-progression flow and the before-advert events of the advert services.
class IExtraAutoSaveSources {
public:
    virtual ~IExtraAutoSaveSources() = default;
    /// The step-end stream of the level's guided-progression flow, or a null observable while the
    /// level holds none (asked once per frame until it exists).
    virtual Engine::Observable<Engine::Unit> FindTutorialStepEndAsObservable() = 0;
    /// One stream per advert service, raised before each advert is shown.
    virtual std::vector<Engine::Observable<Engine::Unit>> BeforeAdsStartedAsObservables() = 0;
};

} // namespace Tarnvale::Persistence
