#include "game/shop/ShopRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/shop/ShopData.h"
#include "game/shop/ShopInstaller.h"

namespace Tarnvale::Shop {

void RegisterShopTypes(Engine::AssetTypeRegistry& assets) { assets.RegisterOnce<ShopData>(ShopData::kAssetTypeName); }

void RegisterShopComponents(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<ShopInstaller>("ShopInstaller");
}

} // namespace Tarnvale::Shop
