#pragma once

namespace Engine {

class ComponentTypeRegistry;

/// Registers the physics components for content: "BoxCollider", "SphereCollider",
/// "CapsuleCollider", "CharacterController". A collider's layer is its object's "layer" (a name
/// or an index). Call once per registry at start-up; a second call throws ArgumentException.
void RegisterPhysicsTypes(ComponentTypeRegistry& components);

} // namespace Engine
