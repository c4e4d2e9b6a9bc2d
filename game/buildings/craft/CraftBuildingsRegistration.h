#pragma once

namespace Engine {
class ComponentTypeRegistry;
}

namespace Tarnvale::Gameplay::Buildings {

/// Registers the craft and gas buildings' components and their popups' parts.
void RegisterCraftBuildingsTypes(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Gameplay::Buildings
