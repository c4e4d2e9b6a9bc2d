#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::World {

class WorldObjectsArgs;

/// Binds the level's WorldObjectsService (and its IDisposable) as one instance, built with the
/// authored args and the scope's own container.
class WorldObjectsInstaller : public Engine::ComponentInstaller {
public:
    WorldObjectsInstaller() = default;
    WorldObjectsInstaller(const WorldObjectsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels built by code.
    void SetArgs(WorldObjectsArgs* args) { _args = args; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<WorldObjectsInstaller>& Fields();

private:
    WorldObjectsArgs* _args = nullptr;
};

} // namespace Tarnvale::World
