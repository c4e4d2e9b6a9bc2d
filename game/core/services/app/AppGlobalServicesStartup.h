#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/core/services/app/AppGlobalTimerService.h"
#include "game/core/services/app/AppInstallDateTimeService.h"
#include "game/core/services/app/AppSessionService.h"

namespace Tarnvale::Core {

/// Starts the app-global counters once per run, before anything else of the start-up.
class AppGlobalServicesStartup {
public:
    using Inject = Engine::Inject<AppInstallDateTimeService, AppGlobalTimerService, AppSessionService>;

    AppGlobalServicesStartup(std::shared_ptr<AppInstallDateTimeService> installDateTime,
                             std::shared_ptr<AppGlobalTimerService> globalTimer,
                             std::shared_ptr<AppSessionService> session)
        : _installDateTime(std::move(installDateTime)), _globalTimer(std::move(globalTimer)),
          _session(std::move(session)) {}

    /// Runs install time, seconds played and the session counter, in that order.
    void Run() {
        _installDateTime->Run();
        _globalTimer->Run();
        _session->Run();
    }

private:
    std::shared_ptr<AppInstallDateTimeService> _installDateTime;
    std::shared_ptr<AppGlobalTimerService> _globalTimer;
    std::shared_ptr<AppSessionService> _session;
};

} // namespace Tarnvale::Core
