#pragma once

#include <optional>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "game/core/ids/ScriptableId.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/shop/ShopData.h"

namespace Tarnvale::Consumables {
class ConsumableData;
}

namespace Tarnvale::Shop {

using Persistence::ShopSpecialItemStates;

/// What every shop purchase stream carries.
struct CurrencyTransaction {
    std::string Id;
    std::string Name;
    bool Success = false;
    std::string ProductType;
    std::optional<std::string> Source;
};

/// A pack on offer. `Data` points into the level's ShopData, which outlives the shop.
struct ShopHardCurrencyItemInfo {
    const ShopHardCurrencyItemData* Data = nullptr;
    std::string Price;
    std::string CrossedOutPrice;
    std::string ConsumableIcon;
};

struct NoAdsItemInfo {
    const ShopNoAdsItemData* Data = nullptr;
    std::string Price;
    std::string CrossedOutPrice;
};

/// A soft-currency or card item at the current shop level.
struct ShopSoftCurrencyItemInfo {
    const ShopSoftCurrencyItemData* Data = nullptr;
    const Consumables::ConsumableData* ConsumableData = nullptr;
    const Consumables::ConsumableData* PriceConsumableData = nullptr;
    int Amount = 0;
    int Price = 0;
};

/// One special slot: its drawn variant and its state.
struct ShopSpecialItemInfo {
    Core::ScriptableId ItemId;
    const ShopSpecialItemData* Data = nullptr;
    const Consumables::ConsumableData* ConsumableData = nullptr;
    int Amount = 0;
    std::string RewardedAdLocation;
    double RefreshTime = 0;
    Engine::ReactiveProperty<ShopSpecialItemStates> State{ShopSpecialItemStates::Free};
};

/// The price text of a premium item: "$" and the dollars with two decimals ("$4.99").
std::string PriceText(float usd);
/// The price before a discount of `percent` (0 < percent < 100), to the cent ("$8.32" for 4.99
/// at 40); empty for any other percentage.
std::string CrossedOutPriceText(float usd, float percent);

} // namespace Tarnvale::Shop
