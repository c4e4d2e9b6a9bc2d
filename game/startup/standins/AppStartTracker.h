/*
 * Reports the application's start to the analytics service, as an event without parameters.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/startup/standins/IAnalyticsService.h"
namespace Tarnvale::Standins {

/// Reports "app_start" once per run.
class AppStartTracker {
public:
    using Inject = Engine::Inject<IAnalyticsService>;
    explicit AppStartTracker(std::shared_ptr<IAnalyticsService> analytics) : _analytics(std::move(analytics)) {}
    // No flag is kept here: each call sends an event, so the caller must call it once per run.
    void Run() { _analytics->ReportEvent("app_start"); }

private:
    std::shared_ptr<IAnalyticsService> _analytics;
};

} // namespace Tarnvale::Standins
