#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/startup/standins/IAppStateTracker.h"
namespace Tarnvale::Standins {

/// Least form of the health-check tracker: started, reports nothing yet.
class HealthCheckTracker : public StandinService, public IAppStateTracker {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IAppStateTracker>;
    explicit HealthCheckTracker(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "HealthCheckTracker") {}
    void Run() override { Record("Run"); }
};

} // namespace Tarnvale::Standins
