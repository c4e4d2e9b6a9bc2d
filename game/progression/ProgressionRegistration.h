#pragma once

namespace Engine {
class ComponentTypeRegistry;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Registers the guided progression's components and installer with the content loader, under the
/// names scene and template files use, and the "TutorialSlot" script probe. Safe to call again.
void RegisterProgressionTypes(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Gameplay::Tutorial
