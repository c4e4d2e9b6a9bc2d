#pragma once

#include <memory>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceData.h"

namespace Tarnvale::Startup {

/// Run-wide: the persistence start-up, the shared ("_shared") and level ("_levels") storages made
/// from the save-file layout it holds, and the app-pause auto-save. Needs Engine::Application (the
/// persistent data folder) and PersistenceModules bound above.
class PersistenceInstaller : public Engine::ComponentInstaller {
public:
    PersistenceInstaller() = default;
    PersistenceInstaller(const PersistenceInstaller&) = default;

    /// Throws InvalidOperationException naming the object when no PersistenceData is set.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for scopes made by code.
    void SetPersistenceData(std::shared_ptr<Persistence::PersistenceData> data) { _persistenceData = std::move(data); }

    static const Engine::FieldList<PersistenceInstaller>& Fields();

private:
    std::shared_ptr<Persistence::PersistenceData> _persistenceData;
};

} // namespace Tarnvale::Startup
