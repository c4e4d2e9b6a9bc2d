#pragma once

namespace Engine {

class ComponentTypeRegistry;

/// Registers the navigation components for content: "NavMeshAgent", "NavMeshSurface". Call once
/// per registry at start-up; a second call throws ArgumentException.
void RegisterNavTypes(ComponentTypeRegistry& components);

} // namespace Engine
