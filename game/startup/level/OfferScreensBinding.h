#pragma once

namespace Engine {
class DiContainer;
}

namespace Tarnvale::Startup {

/// Hands the HUD presenter the makers of the offers it opens outside the shop: a new interstitial
/// pre-roll presenter at each request of the interstitial service, and a new no-ads promo presenter
/// at each opening of the promo kind (none in a level without a shop).
void BindOfferScreens(Engine::DiContainer& container);

} // namespace Tarnvale::Startup
