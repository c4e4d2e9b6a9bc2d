/*
 * Binds Standins::ConsumablesService, under its own type and its interfaces, in the container it
 * is given.
 */
#include "game/startup/level/ConsumablesInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/startup/standins/ConsumablesService.h"

namespace Tarnvale::Startup {

void ConsumablesInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesAndSelfTo<Standins::ConsumablesService>();
}

} // namespace Tarnvale::Startup
