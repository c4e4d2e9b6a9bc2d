#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SharedPersistenceService.h"

// Save storages as the game opens them, for fixtures that keep real files in a temporary folder.
namespace Tarnvale::Testing {

/// Every persistent component the game registers, built once per test program.
inline std::shared_ptr<const Persistence::PersistentComponentRegistry> GameComponentRegistry() {
    static const auto registry = [] {
        auto r = std::make_shared<Persistence::PersistentComponentRegistry>();
        Persistence::RegisterPersistentComponents(*r);
        return std::shared_ptr<const Persistence::PersistentComponentRegistry>(r);
    }();
    return registry;
}

/// A layout with every save type, each saved.
inline std::shared_ptr<Persistence::PersistenceData> AllSaveTypesLayout() {
    std::vector<Persistence::PersistenceDataInfo> infos;
    for (Persistence::PersistenceType type : Persistence::kAllPersistenceTypes)
        infos.push_back({type, true});
    return std::make_shared<Persistence::PersistenceData>("save", "json",
                                                          Persistence::PersistentComponentRegistry::kGameNamespace, infos);
}

/// A storage in `dir` whose files carry the name the shared service gives them.
inline std::shared_ptr<Persistence::LocalPersistenceStorageService> OpenSharedStorage(const std::filesystem::path& dir) {
    auto storage = std::make_shared<Persistence::LocalPersistenceStorageService>(
        AllSaveTypesLayout(), dir, Persistence::PersistentObjectJsonConverter::Modules{GameComponentRegistry()});
    storage->SetFileNamePostfix(Persistence::SharedPersistenceService::kFileNamePostfix);
    return storage;
}

/// A storage in `dir` whose files carry the name the level service gives them.
inline std::shared_ptr<Persistence::LocalPersistenceStorageService> OpenLevelStorage(const std::filesystem::path& dir) {
    auto storage = std::make_shared<Persistence::LocalPersistenceStorageService>(
        AllSaveTypesLayout(), dir, Persistence::PersistentObjectJsonConverter::Modules{GameComponentRegistry()});
    storage->SetFileNamePostfix(Persistence::LevelPersistenceService::kFileNamePostfix);
    return storage;
}

} // namespace Tarnvale::Testing
