#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/startup/standins/IAnalyticsService.h"
namespace Tarnvale::Standins {

/// Reports "game_start" each time a level scene starts.
class GameStartTracker {
public:
    using Inject = Engine::Inject<IAnalyticsService>;
    explicit GameStartTracker(std::shared_ptr<IAnalyticsService> analytics) : _analytics(std::move(analytics)) {}
    void Run() { _analytics->ReportEvent("game_start"); }

private:
    std::shared_ptr<IAnalyticsService> _analytics;
};

} // namespace Tarnvale::Standins
