#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/services/analytics/ITutorialAnalyticsTracker.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/standins/StandinService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Standins {

/// Least form of the guided progression's analytics tracker: the last mission is the active
/// level's label and the English text of the runner's saved step (empty when there is none).
class TutorialAnalyticsTracker : public StandinService, public Services::Analytics::ITutorialAnalyticsTracker {
public:
    using Inject = Engine::Inject<StandinCallLog, Startup::LevelsLoadService, Engine::Optional<World::WorldObjectsService>>;
    using Interfaces = Engine::Interfaces<Services::Analytics::ITutorialAnalyticsTracker>;
    TutorialAnalyticsTracker(std::shared_ptr<StandinCallLog> log, std::shared_ptr<Startup::LevelsLoadService> levels,
                             std::shared_ptr<World::WorldObjectsService> world = nullptr)
        : StandinService(std::move(log), "TutorialAnalyticsTracker"), _levels(std::move(levels)), _world(std::move(world)) {}

    std::string LastMission() const override {
        Record("LastMission");
        const int index = _levels ? _levels->GetActiveLevelIndex() : 0;
        return "LVL " + std::to_string(index + 1) + ": " + StepText();
    }

private:
    std::string StepText() const {
        auto* flow = _world ? _world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
        // Before the runner's init there is no saved position to read.
        auto* context = flow && flow->State() ? flow->GetContextSave() : nullptr;
        auto* step = context ? context->Step() : nullptr;
        auto* info = step ? step->GetTutorialInfo() : nullptr;
        return info ? info->EngText() : std::string();
    }

    std::shared_ptr<Startup::LevelsLoadService> _levels;
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::Standins
