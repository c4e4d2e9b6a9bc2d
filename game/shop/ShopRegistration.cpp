/*
 * Enters the shop's data assets and its installer, screen and live-ops components in the engine's
 * registries, each under the name that stands for it there. The two functions fill different
 * registries and neither uses a result of the other. They keep no state of their own, so a new
 * shop type needs its header included above and one line in the matching function.
 */
#include "game/shop/ShopRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/shop/ShopData.h"
#include "game/shop/ShopInstaller.h"
#include "game/shop/liveops/InAppOfferScreen.h"
#include "game/shop/liveops/InAppOfferView.h"
#include "game/shop/liveops/LiveopsInstaller.h"
#include "game/shop/liveops/LiveopsOneTimeTriggerFlow.h"
#include "game/shop/liveops/LiveopsStartup.h"
#include "game/shop/NoAdsItem.h"
#include "game/shop/offers/AdOfferData.h"
#include "game/shop/offers/AdOfferScreen.h"
#include "game/shop/offers/InterstitialPromoScreen.h"
#include "game/shop/offers/InterstitialScreen.h"
#include "game/shop/screens/CrystalSpecialScreen.h"
#include "game/shop/screens/ShopHardCurrencyPanelView.h"
#include "game/shop/screens/ShopScreen.h"

namespace Tarnvale::Shop {

void RegisterShopTypes(Engine::AssetTypeRegistry& assets) {
    // Asset names come from a constant on the class itself, so a rename happens in one place.
    assets.RegisterOnce<ShopData>(ShopData::kAssetTypeName);
    assets.RegisterOnce<Offers::AdOfferData>(Offers::AdOfferData::kAssetTypeName);
}

void RegisterShopComponents(Engine::ComponentTypeRegistry& components) {
    // Component names are literals here. ShopInstaller, InAppOfferScreen and InAppOfferView pass
    // the same literal to their field lists, so change both together. InAppOfferRootView has a
    // field list too, but it derives from no component class and gets no entry.
    components.RegisterOnce<ShopInstaller>("ShopInstaller");
    components.RegisterOnce<Screens::ShopScreen>("ShopScreen");
    components.RegisterOnce<Screens::ShopHardCurrencyPanelView>("ShopHardCurrencyPanelView");
    components.RegisterOnce<Screens::ShopHardCurrencyPanelItem>("ShopHardCurrencyPanelItem");
    components.RegisterOnce<Screens::CrystalSpecialScreen>("CrystalSpecialScreen");
    components.RegisterOnce<Liveops::LiveopsInstaller>("LiveopsInstaller");
    components.RegisterOnce<Liveops::LiveopsStartupInstaller>("LiveopsStartupInstaller");
    components.RegisterOnce<Liveops::LiveopsStartup>("LiveopsStartup");
    components.RegisterOnce<Liveops::InAppOfferView>("InAppOfferView");
    components.RegisterOnce<Liveops::InAppOfferScreen>("InAppOfferScreen");
    components.RegisterOnce<Liveops::LiveopsOneTimeTriggerFlow>("LiveopsOneTimeTriggerFlow");
    components.RegisterOnce<Offers::InterstitialScreen>("InterstitialScreen");
    components.RegisterOnce<NoAdsItem>("NoAdsItem");
    components.RegisterOnce<Offers::InterstitialPromoScreen>("InterstitialPromoScreen");
    components.RegisterOnce<Offers::AdOfferScreen>("AdOfferScreen");
}

} // namespace Tarnvale::Shop
