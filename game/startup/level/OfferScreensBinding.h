#pragma once

namespace Engine {
class DiContainer;
}

namespace Tarnvale::Startup {

/// Hands the HUD presenter the makers of the offers it opens outside the shop: a new interstitial
/// pre-roll presenter at each request of the interstitial service.
void BindOfferScreens(Engine::DiContainer& container);

} // namespace Tarnvale::Startup
