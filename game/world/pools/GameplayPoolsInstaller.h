#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::World {

class GameplayPoolsService;

/// Binds the level's GameplayPoolsService, the authored scene component, as a single instance.
class GameplayPoolsInstaller : public Engine::ComponentInstaller {
public:
    GameplayPoolsInstaller() = default;
    GameplayPoolsInstaller(const GameplayPoolsInstaller&) = default;

    /// Throws ArgumentNullException when no service is set.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels built by code.
    void SetPoolsService(GameplayPoolsService* service) { _poolsService = service; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<GameplayPoolsInstaller>& Fields();

private:
    GameplayPoolsService* _poolsService = nullptr;
};

} // namespace Tarnvale::World
