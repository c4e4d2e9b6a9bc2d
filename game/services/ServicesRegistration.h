#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
}

namespace Tarnvale::Persistence {
class PersistentComponentRegistry;
}

namespace Tarnvale::Services {

/// Registers the run-wide installers of the outside services under their class names: SdkInstaller,
/// AnalyticsInstaller, AdsStubsInstaller, OskelInstaller, AppsflyerInstaller, FacebookInstaller.
/// Once per process; repeats do nothing.
void RegisterServicesInstallers();

/// Registers the content names of the bridges' starters (AppsflyerStartup, FacebookStartup), which
/// the run-wide template places; a second call is harmless.
void RegisterServicesComponents(Engine::ComponentTypeRegistry& components);

/// Registers the services' data assets (the notifications data and its entry kinds); repeats do nothing.
void RegisterServicesAssets(Engine::AssetTypeRegistry& assets);

/// Registers the saved component classes of the services (FacebookPersistentComponent).
void RegisterServicesPersistentComponents(Persistence::PersistentComponentRegistry& registry);

} // namespace Tarnvale::Services
