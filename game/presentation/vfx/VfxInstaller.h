#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Gameplay::Vfx {

/// Level object scope: the VfxService over the level's VfxPool (under its own type and IDisposable).
class VfxInstaller : public Engine::ComponentInstaller {
public:
    VfxInstaller() = default;
    VfxInstaller(const VfxInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<VfxInstaller>& Fields();
};

} // namespace Tarnvale::Gameplay::Vfx
