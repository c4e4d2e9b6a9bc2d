#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Shop {

/// "ShopData".
void RegisterShopTypes(Engine::AssetTypeRegistry& assets);
/// "ShopInstaller".
void RegisterShopComponents(Engine::ComponentTypeRegistry& components);

} // namespace Tarnvale::Shop
