#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/core/services/app/AppStateProviders.h"
#include "game/persistence/IAutoSaveService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Persistence {

/// Saves both storages synchronously, shared then level, each time the application is paused or
/// resumed. The front ends raise a pause before quitting, so this is also the save at quit.
class AppPauseAutoSaveService : public IAutoSaveService {
public:
    using Inject = Engine::Inject<SharedPersistenceService, LevelPersistenceService, Core::IAppPauseStateProvider>;
    AppPauseAutoSaveService(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                            std::shared_ptr<LevelPersistenceService> levelPersistenceService,
                            std::shared_ptr<Core::IAppPauseStateProvider> appPauseStateProvider);
    ~AppPauseAutoSaveService() override;

    void Run() override;
    void Dispose() override;

private:
    std::shared_ptr<SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Core::IAppPauseStateProvider> _appPauseStateProvider;
    Engine::DisposablePtr _subscription;
};

} // namespace Tarnvale::Persistence
