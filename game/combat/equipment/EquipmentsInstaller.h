#pragma once

#include "engine/di/ComponentInstaller.h"

namespace Tarnvale::Gameplay::Combat {

/// Level-object scope: the level's EquipmentsService, on the level's EquipmentsData (bound by the
/// level start-up installer), under its own type and IDisposable (so the scope's end disposes it).
class EquipmentsInstaller : public Engine::ComponentInstaller {
public:
    EquipmentsInstaller() = default;
    EquipmentsInstaller(const EquipmentsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Gameplay::Combat
