#pragma once

#include "engine/di/ComponentInstaller.h"

namespace Tarnvale::Gameplay::Combat {

/// Level-object scope of every level template: the level's PlayerInventoryService, under its own
/// type and IDisposable.
class PlayerInventoryInstaller : public Engine::ComponentInstaller {
public:
    PlayerInventoryInstaller() = default;
    PlayerInventoryInstaller(const PlayerInventoryInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Gameplay::Combat
