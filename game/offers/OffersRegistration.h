#pragma once

namespace Engine {
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// Registers the one-time offers' component types with the content loader, under the names scene
/// and template files use. Safe to call again.
void RegisterOffersTypes(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
