#pragma once

namespace Engine {
class ComponentTypeRegistry;
}

namespace Tarnvale::Gameplay::Ui {

/// Registers the view and widget components of this folder under their authored names, once
/// per registry, at start-up.
void RegisterPresentationTypes(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Gameplay::Ui
