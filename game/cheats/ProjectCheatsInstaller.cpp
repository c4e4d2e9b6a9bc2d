#include "game/cheats/ProjectCheatsInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/cheats/CheatOptions.h"
#include "game/cheats/SaveCheat.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Project::Cheats {

void ProjectCheatsInstaller::InstallBindings(Engine::DiContainer& container) {
    // One container per run, made before any cheat of the run reads it.
    CheatOptions::CreateCurrent();
    container.BindInterfacesTo<SaveCheat>().NonLazy();
}

} // namespace Tarnvale::Project::Cheats
