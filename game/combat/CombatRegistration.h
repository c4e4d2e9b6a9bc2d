#pragma once

namespace Engine {
class ComponentTypeRegistry;
class AssetTypeRegistry;
} // namespace Engine

namespace Tarnvale::Gameplay::Combat {

/// Registers the combat module's component and data asset types with the content loader,
/// under the names scene, template and asset files use. Safe to call again: a name already
/// registered is left alone.
void RegisterCombatTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

} // namespace Tarnvale::Gameplay::Combat
