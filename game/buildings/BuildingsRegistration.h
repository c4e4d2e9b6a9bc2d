#pragma once

namespace Engine {
class ComponentTypeRegistry;
class AssetTypeRegistry;
} // namespace Engine

namespace Tarnvale::Gameplay::Buildings {

/// Registers the buildings module's component types with the content loader, under the names
/// scene and template files use. Safe to call again: a name already registered is left alone.
void RegisterBuildingsTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

} // namespace Tarnvale::Gameplay::Buildings
