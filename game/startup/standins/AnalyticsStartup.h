/*
 * Passes one Run call on to the injected app-state trackers, after recording the call in the log.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/startup/standins/IAppStateTracker.h"
namespace Tarnvale::Standins {

/// Runs every app-state tracker it was built with, in binding order.
class AnalyticsStartup : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog, Engine::All<IAppStateTracker>>;
    AnalyticsStartup(std::shared_ptr<StandinCallLog> log, std::vector<std::shared_ptr<IAppStateTracker>> trackers)
        : StandinService(std::move(log), "AnalyticsStartup"), _trackers(std::move(trackers)) {}
    void Run() {
        Record("Run");
        // The trackers run one after another within this call, so an exception from one keeps the
        // later ones from running. An empty list leaves just the log record.
        for (const auto& tracker : _trackers)
            tracker->Run();
    }

private:
    std::vector<std::shared_ptr<IAppStateTracker>> _trackers;
};

} // namespace Tarnvale::Standins
