/*
 * Binds the effect service under its own type and IDisposable, leaving the container to supply its
 * constructor arguments.
 */
#include "game/presentation/vfx/VfxInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Vfx {

const Engine::FieldList<VfxInstaller>& VfxInstaller::Fields() {
    static const Engine::FieldList<VfxInstaller> fields = Engine::FieldList<VfxInstaller>("VfxInstaller");
    return fields;
}

void VfxInstaller::InstallBindings(Engine::DiContainer& container) {
    // No arguments are passed here, unlike a binding with authored fields: the service needs just
    // the pools service.
    container.Bind<VfxService, Engine::IDisposable>().To<VfxService>();
}

} // namespace Tarnvale::Gameplay::Vfx
