#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Persistence {
class PersistentComponentRegistry;
}

namespace Tarnvale::Startup {

/// Registers the component types of this folder (contexts, installers, the loading screen), the
/// engine's context components ("SceneContext", "GameObjectContext") and the data asset types
/// ("LevelData", "LevelDataAdditional", "LevelsData", the catalogues, "ScriptableId",
/// "WorldObjectId"). Names another registration already took are left as they are.
void RegisterStartupContent(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

/// Registers the plain installers by name, for scene files and the run-wide template. Idempotent.
void RegisterStartupInstallers();

/// Registers the saved level values (LevelIndexPersistentComponent, LevelNamePersistentComponent).
void RegisterStartupPersistentComponents(Persistence::PersistentComponentRegistry& registry);

} // namespace Tarnvale::Startup
