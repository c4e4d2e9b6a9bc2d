/*
 * Brings saving up in two steps, with the storage's Init completed before an auto-save service can
 * run against it.
 */
#include "game/persistence/PersistenceStartup.h"

namespace Tarnvale::Persistence {

PersistenceStartup::PersistenceStartup(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                                       std::vector<std::shared_ptr<IAutoSaveService>> autoSaveServices)
    : _sharedPersistenceService(std::move(sharedPersistenceService)), _autoSaveServices(std::move(autoSaveServices)) {}

void PersistenceStartup::Run() {
    _sharedPersistenceService->Init();
    // A Run that throws leaves the loop, so the services after it are not started.
    for (const auto& service : _autoSaveServices)
        service->Run();
}

} // namespace Tarnvale::Persistence
