#pragma once

namespace Engine {
class ComponentTypeRegistry;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The step kinds of the guided chain, by their content names.
void RegisterStepKinds(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Gameplay::Tutorial
