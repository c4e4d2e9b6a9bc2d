#pragma once

namespace Engine {
class ComponentTypeRegistry;
}

namespace Tarnvale::Project::Cheats {

/// The cheats' content types: the level installer (by component type) and the run-wide one.
void RegisterCheatsContent(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Project::Cheats
