#pragma once

#include <optional>

#include "game/shop/offers/InterstitialPromoScreen.h"

namespace Engine {
class DiContainer;
}

namespace Tarnvale::Startup {

/// Hands the HUD presenter the makers of the offers it opens outside the shop: a new interstitial
/// pre-roll presenter at each request of the interstitial service, and the base level's timed ad
/// offer (its cycle and its screen's presenter).
void BindOfferScreens(Engine::DiContainer& container);

/// The no-ads promo's services in the level; none in a level without a shop. The HUD's promo kind
/// is not handed a maker yet: the promo blocks the player's input, and the scripts that play past
/// the first paid interstitial do not close it.
std::optional<Shop::Offers::InterstitialPromoServices> MakeInterstitialPromoServices(Engine::DiContainer& container);

} // namespace Tarnvale::Startup
