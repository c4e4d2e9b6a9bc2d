#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/persistence/IExtraAutoSaveService.h"
#include "game/persistence/IExtraAutoSaveSources.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Persistence {

/// Saves both storages, shared then level: synchronously before every advert (whether or not the
/// level has a guided-progression flow), and with forced saves, not awaited, at the end of every
/// guided-progression step once the level's flow exists.
/// Its subscriptions end with Dispose (the level scope), not with the token.
class ExtraAutoSaveService : public IExtraAutoSaveService {
public:
    using Inject = Engine::Inject<SharedPersistenceService, LevelPersistenceService, IExtraAutoSaveSources>;
    ExtraAutoSaveService(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                         std::shared_ptr<LevelPersistenceService> levelPersistenceService,
                         std::shared_ptr<IExtraAutoSaveSources> sources);
    ~ExtraAutoSaveService() override;

    Engine::Task<> Run(Engine::CancellationToken ct) override;
    void Dispose() override;

private:
    std::shared_ptr<SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<IExtraAutoSaveSources> _sources;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
};

} // namespace Tarnvale::Persistence
