#include "game/services/ServicesRegistration.h"

#include "engine/di/InstallerRegistry.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/services/installers/ServicesInstallers.h"
#include "game/services/social/FacebookPersistentComponent.h"

namespace Tarnvale::Services {

void RegisterServicesPersistentComponents(Persistence::PersistentComponentRegistry& registry) {
    registry.Register<Persistence::FacebookPersistentComponent>("FacebookPersistentComponent");
}

void RegisterServicesInstallers() {
    Engine::InstallerRegistry::Register<SdkInstaller>("SdkInstaller");
    Engine::InstallerRegistry::Register<AnalyticsInstaller>("AnalyticsInstaller");
    Engine::InstallerRegistry::Register<AdsStubsInstaller>("AdsStubsInstaller");
    Engine::InstallerRegistry::Register<OskelInstaller>("OskelInstaller");
    Engine::InstallerRegistry::Register<AppsflyerInstaller>("AppsflyerInstaller");
    Engine::InstallerRegistry::Register<FacebookInstaller>("FacebookInstaller");
}

} // namespace Tarnvale::Services
