#pragma once

namespace Engine {
class ComponentTypeRegistry;
}

namespace Tarnvale::Pools {

/// Registers the pool components a level template authors under its `Pools` object: the plain,
/// injecting and typed pool behaviours and the concrete pools of level/. A second call is harmless.
void RegisterPoolTypes(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Pools
