#pragma once

namespace Tarnvale::Persistence {
class PersistentComponentRegistry;
}

namespace Tarnvale::Services {

/// Registers the run-wide installers of the outside services under their class names: SdkInstaller,
/// AnalyticsInstaller, AdsStubsInstaller, OskelInstaller, AppsflyerInstaller, FacebookInstaller.
/// Once per process; repeats do nothing.
void RegisterServicesInstallers();

/// Registers the saved component classes of the services (FacebookPersistentComponent).
void RegisterServicesPersistentComponents(Persistence::PersistentComponentRegistry& registry);

} // namespace Tarnvale::Services
