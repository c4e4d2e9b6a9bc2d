#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/services/analytics/ITutorialAnalyticsTracker.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the guided progression's analytics tracker: no step is saved yet, so the last
/// mission is the active level's label with an empty step text.
class TutorialAnalyticsTracker : public StandinService, public Services::Analytics::ITutorialAnalyticsTracker {
public:
    using Inject = Engine::Inject<StandinCallLog, Startup::LevelsLoadService>;
    using Interfaces = Engine::Interfaces<Services::Analytics::ITutorialAnalyticsTracker>;
    TutorialAnalyticsTracker(std::shared_ptr<StandinCallLog> log, std::shared_ptr<Startup::LevelsLoadService> levels)
        : StandinService(std::move(log), "TutorialAnalyticsTracker"), _levels(std::move(levels)) {}

    std::string LastMission() const override {
        Record("LastMission");
        const int index = _levels ? _levels->GetActiveLevelIndex() : 0;
        return "LVL " + std::to_string(index + 1) + ": ";
    }

private:
    std::shared_ptr<Startup::LevelsLoadService> _levels;
};

} // namespace Tarnvale::Standins
