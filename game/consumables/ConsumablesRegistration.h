#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Consumables {

/// Registers this folder's data asset types with the content loader: "ConsumablesData" and
/// "ConsumablePersistenceId". Once at start-up; a name already taken throws ArgumentException.
void RegisterConsumablesTypes(Engine::AssetTypeRegistry& assets);

/// Registers this folder's scene components: "ConsumablesInstaller", "ConsumablesPool" and the id providers.
void RegisterConsumablesComponents(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Consumables
