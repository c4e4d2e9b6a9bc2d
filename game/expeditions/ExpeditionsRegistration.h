#pragma once

namespace Engine {
class ComponentTypeRegistry;
class AssetTypeRegistry;
} // namespace Engine

namespace Tarnvale::Gameplay::Expeditions {

/// Registers the expeditions module's installers and data assets with the content loader, under
/// the names scene, template and asset files use, and the "expedition" script probe. Safe to call
/// again.
void RegisterExpeditionsTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

} // namespace Tarnvale::Gameplay::Expeditions
