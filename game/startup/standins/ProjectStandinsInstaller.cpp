#include "game/startup/standins/ProjectStandinsInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/startup/standins/StandinCallLog.h"

namespace Tarnvale::Standins {

void ProjectStandinsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<StandinCallLog>();
}

} // namespace Tarnvale::Standins
