#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Persistence {
class PersistentComponentRegistry;
}

namespace Tarnvale::Localization {

/// Registers the localization data assets and the installer with the content loader, under the
/// names asset and scene files use. Once at start-up.
void RegisterLocalizationTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

/// Registers LocalizationPersistentComponent with the registry the shared storage reads with.
void RegisterLocalizationPersistentComponents(Persistence::PersistentComponentRegistry& registry);

} // namespace Tarnvale::Localization
