#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/core/services/app/AppStateProviders.h"
#include "game/persistence/IAutoSaveService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Persistence {

/// Saves both storages synchronously, shared then level, when the application quits. No installer
/// binds it: the window's quit already saves through the pause it raises first
/// (AppPauseAutoSaveService).
class AppQuitAutoSaveService : public IAutoSaveService {
public:
    using Inject = Engine::Inject<SharedPersistenceService, LevelPersistenceService, Core::IAppQuitProvider>;
    AppQuitAutoSaveService(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                           std::shared_ptr<LevelPersistenceService> levelPersistenceService,
                           std::shared_ptr<Core::IAppQuitProvider> appQuitProvider);
    ~AppQuitAutoSaveService() override;

    void Run() override;
    void Dispose() override;

private:
    std::shared_ptr<SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Core::IAppQuitProvider> _appQuitProvider;
    Engine::DisposablePtr _subscription;
};

} // namespace Tarnvale::Persistence
