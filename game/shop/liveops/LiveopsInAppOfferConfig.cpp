/*
 * Reads the live-ops pack records out of JSON and turns a pack's price fields into the texts its
 * card shows, where an empty string means there is nothing to show.
 */
#include "game/shop/liveops/LiveopsInAppOfferConfig.h"

#include <nlohmann/json.hpp>

#include "game/core/services/configs/ConfigJson.h"
#include "game/shop/ShopItems.h"

namespace Tarnvale::Shop::Liveops {

void FromConfigJson(const nlohmann::json& record, LiveopsInAppOfferPurchasePackConfig& config) {
    Core::ConfigJson::Read(record, "Id", config.Id);
    Core::ConfigJson::Read(record, "Type", config.Type);
    Core::ConfigJson::Read(record, "Level", config.Level);
    Core::ConfigJson::Read(record, "Rewards", config.Rewards);
    Core::ConfigJson::Read(record, "ProductId", config.ProductId);
    Core::ConfigJson::Read(record, "ProductAmount", config.ProductAmount);
    Core::ConfigJson::Read(record, "UsdPriceOverride", config.UsdPriceOverride);
    Core::ConfigJson::Read(record, "CrossedOutAmountPercent", config.CrossedOutAmountPercent);
    Core::ConfigJson::Read(record, "Picture", config.Picture);
    Core::ConfigJson::Read(record, "HeaderImage", config.HeaderImage);
    Core::ConfigJson::Read(record, "MainImage", config.MainImage);
}

void FromConfigJson(const nlohmann::json& record, LiveopsInAppOfferConfig& config) {
    Core::ConfigJson::Read(record, "SessionsBetweenShows", config.SessionsBetweenShows);
    Core::ConfigJson::Read(record, "PurchasePacks", config.PurchasePacks);
}

// A zero or negative override gives an empty text; 1.99 goes on to PriceText.
std::string PackPriceText(const LiveopsInAppOfferPurchasePackConfig& row) {
    return row.UsdPriceOverride > 0 ? PriceText(row.UsdPriceOverride) : std::string();
}

std::string PackCrossedOutPriceText(const LiveopsInAppOfferPurchasePackConfig& row) {
    // Both numbers must be above 0, since a percentage without a price has nothing to work from.
    // Written as negated comparisons, the test also turns NaN away, because NaN > 0 is false.
    if (!(row.UsdPriceOverride > 0) || !(row.CrossedOutAmountPercent > 0))
        return {};
    return CrossedOutPriceText(row.UsdPriceOverride, static_cast<float>(row.CrossedOutAmountPercent));
}

} // namespace Tarnvale::Shop::Liveops
