#pragma once

namespace Engine {
class ComponentTypeRegistry;
}

namespace Tarnvale::Gameplay::Hud {

/// Registers the HUD and toast components under their authored names, once per registry, at
/// start-up (after the presentation types).
void RegisterHudTypes(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Gameplay::Hud
