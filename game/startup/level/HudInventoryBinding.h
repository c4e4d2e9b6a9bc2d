#pragma once

#include <memory>

namespace Engine {
class DiContainer;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Ui {
class ScreenFactory;
}

namespace Tarnvale::Startup {

/// Gives the HUD the level's inventory (its presenter over the equipment service and the player's
/// weapon), the finds screens' makers and the combat power requirement screen's maker. A level
/// without the equipment service or the ledger gets none of the inventory, and says so once.
void BindHudInventory(Gameplay::Hud::GameplayScreenPresenter& hud, Engine::DiContainer& container,
                      const std::shared_ptr<Gameplay::Ui::ScreenFactory>& factory);

} // namespace Tarnvale::Startup
