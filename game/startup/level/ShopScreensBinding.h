#pragma once

namespace Engine {
class DiContainer;
}

namespace Tarnvale::Startup {

/// Hands the HUD presenter the shop screen's maker (built once the shop button shows), its scroll
/// action, and a new crystal-special presenter per request; nothing in a level without a shop.
void BindShopScreens(Engine::DiContainer& container);

} // namespace Tarnvale::Startup
