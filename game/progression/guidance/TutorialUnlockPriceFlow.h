#pragma once

#include "game/consumables/RewardAmountConfig.h"
#include "game/progression/ITutorialUnlockPriceFlow.h"

namespace Tarnvale::Consumables {
class ConsumableData;
}
namespace Tarnvale::Gameplay::Buildings {
class IConsumableFlow;
class TradeBuildingFlow;
} // namespace Tarnvale::Gameplay::Buildings

namespace Tarnvale::Gameplay::Tutorial {

/// How much of one price entry a building already holds. The building, its price row (the
/// buildings find the row by address) and the data outlive it.
class TutorialUnlockPriceFlow : public ITutorialUnlockPriceFlow {
public:
    TutorialUnlockPriceFlow(Buildings::IConsumableFlow& consumableFlow, const Consumables::ConsumableData& consumableData,
                            const Consumables::RewardAmountConfig& price)
        : _consumableFlow(consumableFlow), _consumableData(consumableData), _price(price) {}

    int GetCurrentAmount() override;

private:
    Buildings::IConsumableFlow& _consumableFlow;
    const Consumables::ConsumableData& _consumableData;
    const Consumables::RewardAmountConfig& _price;
};

/// The player's stock of one consumable, as a trade building reads it.
class TutorialTradeUnlockPriceFlow : public ITutorialUnlockPriceFlow {
public:
    TutorialTradeUnlockPriceFlow(Buildings::TradeBuildingFlow& tradeBuildingFlow, const Consumables::ConsumableData& consumableData)
        : _tradeBuildingFlow(tradeBuildingFlow), _consumableData(consumableData) {}

    int GetCurrentAmount() override;

private:
    Buildings::TradeBuildingFlow& _tradeBuildingFlow;
    const Consumables::ConsumableData& _consumableData;
};

} // namespace Tarnvale::Gameplay::Tutorial
