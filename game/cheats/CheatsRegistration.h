#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Project::Cheats {

/// The cheats' content types: the cheat point, its id asset, the level installer and the
/// run-wide one.
void RegisterCheatsContent(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

} // namespace Tarnvale::Project::Cheats
