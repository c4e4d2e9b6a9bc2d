/*
 * Opens a subscription to the quit stream in Run and writes both storages before the callback
 * returns; Dispose ends it.
 */
#include "game/persistence/AppQuitAutoSaveService.h"

namespace Tarnvale::Persistence {

AppQuitAutoSaveService::AppQuitAutoSaveService(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                                               std::shared_ptr<LevelPersistenceService> levelPersistenceService,
                                               std::shared_ptr<Core::IAppQuitProvider> appQuitProvider)
    : _sharedPersistenceService(std::move(sharedPersistenceService)),
      _levelPersistenceService(std::move(levelPersistenceService)),
      _appQuitProvider(std::move(appQuitProvider)) {}

AppQuitAutoSaveService::~AppQuitAutoSaveService() {
    // The subscription must not outlive the service, whose pointers the callback reads through
    // `this`.
    Dispose();
}

void AppQuitAutoSaveService::Run() {
    Dispose();
    _subscription = _appQuitProvider->AppQuitAsObservable().Subscribe([this](const Engine::Unit&) {
        _sharedPersistenceService->Save();
        _levelPersistenceService->Save();
    });
}

void AppQuitAutoSaveService::Dispose() {
    if (_subscription) {
        _subscription->Dispose();
        // Cleared so that Dispose can be called repeatedly, as Run and the destructor both do.
        _subscription = nullptr;
    }
}

} // namespace Tarnvale::Persistence
