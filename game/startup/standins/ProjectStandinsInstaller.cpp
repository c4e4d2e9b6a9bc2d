#include "game/startup/standins/ProjectStandinsInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/startup/standins/DebugConsole.h"

namespace Tarnvale::Standins {

void ProjectStandinsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<StandinCallLog>();
    container.Bind<DebugConsole>();
}

} // namespace Tarnvale::Standins
