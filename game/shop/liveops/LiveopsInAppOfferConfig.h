#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Shop::Liveops {

/// One live-ops pack of the config file; keys are the member names.
struct LiveopsInAppOfferPurchasePackConfig {
    std::string Id;
    /// The offer type: the shop root that lists the pack's cards.
    std::string Type;
    /// Negative: every level; otherwise only the base level of that index.
    int Level = -1;
    std::vector<Consumables::RewardAmountConfig> Rewards;
    std::string ProductId;
    int ProductAmount = 1;
    float UsdPriceOverride = 0;
    /// Above 0: the pack shows a crossed-out price.
    double CrossedOutAmountPercent = 0;
    /// Sprite addresses; empty: none.
    std::string Picture;
    std::string HeaderImage;
    std::string MainImage;
};
void FromConfigJson(const nlohmann::json& record, LiveopsInAppOfferPurchasePackConfig& config);

/// The live-ops packs ("InAppPackConfig" in "Configs.json").
struct LiveopsInAppOfferConfig {
    /// Sessions counted before the offer opens by itself at start.
    int SessionsBetweenShows = 1;
    std::vector<LiveopsInAppOfferPurchasePackConfig> PurchasePacks;
};
void FromConfigJson(const nlohmann::json& record, LiveopsInAppOfferConfig& config);

/// The pack's price text ("$1.99"); empty without a price.
std::string PackPriceText(const LiveopsInAppOfferPurchasePackConfig& row);
/// The price before the pack's discount; empty without a discount.
std::string PackCrossedOutPriceText(const LiveopsInAppOfferPurchasePackConfig& row);

} // namespace Tarnvale::Shop::Liveops
