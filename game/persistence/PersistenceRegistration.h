#pragma once

namespace Engine {
class AssetTypeRegistry;
}

namespace Tarnvale::Persistence {

class PersistentComponentRegistry;

/// Registers this folder's data asset types ("PersistenceData") with the content reader.
void RegisterPersistenceAssets(Engine::AssetTypeRegistry& assets);

/// Registers this folder's saved component classes: ObservableValuePersistentComponent and the
/// catalogue of the features' components (catalogue/CatalogueRegistration.h).
void RegisterPersistentComponents(PersistentComponentRegistry& registry);

} // namespace Tarnvale::Persistence
