#include "game/cheats/CheatsRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/InstallerRegistry.h"
#include "game/cheats/LevelCheatsInstaller.h"
#include "game/cheats/ProjectCheatsInstaller.h"

namespace Tarnvale::Project::Cheats {

void RegisterCheatsContent(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<LevelCheatsInstaller>("LevelCheatsInstaller");
    Engine::InstallerRegistry::Register<ProjectCheatsInstaller>("ProjectCheatsInstaller");
}

} // namespace Tarnvale::Project::Cheats
