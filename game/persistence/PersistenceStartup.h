#pragma once

#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "game/persistence/IAutoSaveService.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Persistence {

/// Reads the shared storage and starts the auto-save services, once per run.
class PersistenceStartup {
public:
    using Inject = Engine::Inject<SharedPersistenceService, Engine::All<IAutoSaveService>>;
    PersistenceStartup(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                       std::vector<std::shared_ptr<IAutoSaveService>> autoSaveServices);

    /// Init of the shared storage, then Run of every auto-save service in order. A failing Init
    /// propagates and no auto-save service is started.
    void Run();

private:
    std::shared_ptr<SharedPersistenceService> _sharedPersistenceService;
    std::vector<std::shared_ptr<IAutoSaveService>> _autoSaveServices;
};

} // namespace Tarnvale::Persistence
