/*
 * Reports the amount held by handing the stored references to a building flow on every call, so no
 * figure is cached here.
 */
#include "game/progression/guidance/TutorialUnlockPriceFlow.h"

#include "game/buildings/IConsumableFlow.h"
#include "game/buildings/trade/TradeBuildingFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

int TutorialUnlockPriceFlow::GetCurrentAmount() { return _consumableFlow.GetCurrentAmount(_price, _consumableData); }

int TutorialTradeUnlockPriceFlow::GetCurrentAmount() { return _tradeBuildingFlow.GetCurrentAmount(_consumableData); }

} // namespace Tarnvale::Gameplay::Tutorial
