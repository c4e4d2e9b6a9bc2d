#pragma once

namespace Engine {
class ComponentTypeRegistry;
class AssetTypeRegistry;
} // namespace Engine

namespace Tarnvale::World {

/// Registers the world-object framework's component and data asset types with the content
/// loader, under the names scene, template and asset files use. Once at start-up.
void RegisterWorldTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

} // namespace Tarnvale::World
