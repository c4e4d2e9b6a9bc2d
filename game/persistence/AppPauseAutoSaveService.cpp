/*
 * Holds one subscription that writes both storages inside the event callback: Run opens it, and
 * Dispose or the destructor ends it.
 */
#include "game/persistence/AppPauseAutoSaveService.h"

namespace Tarnvale::Persistence {

AppPauseAutoSaveService::AppPauseAutoSaveService(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                                                 std::shared_ptr<LevelPersistenceService> levelPersistenceService,
                                                 std::shared_ptr<Core::IAppPauseStateProvider> appPauseStateProvider)
    : _sharedPersistenceService(std::move(sharedPersistenceService)),
      _levelPersistenceService(std::move(levelPersistenceService)),
      _appPauseStateProvider(std::move(appPauseStateProvider)) {}

AppPauseAutoSaveService::~AppPauseAutoSaveService() {
    // The callback captures a bare `this`, so the subscription has to end before the object does.
    Dispose();
}

void AppPauseAutoSaveService::Run() {
    // Ends an earlier subscription, so a second Run does not save twice per event.
    Dispose();
    _subscription = _appPauseStateProvider->AppPauseAsObservable().Subscribe([this](const bool&) {
        _sharedPersistenceService->Save();
        _levelPersistenceService->Save();
    });
}

void AppPauseAutoSaveService::Dispose() {
    if (_subscription) {
        _subscription->Dispose();
        _subscription = nullptr;
    }
}

} // namespace Tarnvale::Persistence
