/*
 * Builds an offer from raw config values, filling blanks with defaults and leaving out unusable
 * reward rows.
 */
#include "game/shop/liveops/InAppOfferDefinition.h"

#include <utility>

namespace Tarnvale::Shop::Liveops {

// Members initialise in declaration order, so _productId is already set when _packId falls back to
// it. The productId parameter has been moved from by then and must not be read there.
InAppOfferDefinition::InAppOfferDefinition(const std::vector<Consumables::RewardAmountConfig>& rewards, std::string productId,
                                           int productAmount, std::string header, std::string description, std::string picture,
                                           std::string headerImage, std::string mainImage, std::string price,
                                           std::string crossedOutPrice, std::string packId, std::string type, int level)
    : _productId(std::move(productId)), _productAmount(productAmount),
      _header(header.empty() ? std::string(kDefaultHeader) : std::move(header)), _description(std::move(description)),
      _packId(packId.empty() ? _productId : std::move(packId)), _type(std::move(type)), _level(level),
      _picture(std::move(picture)), _headerImage(std::move(headerImage)), _mainImage(std::move(mainImage)) {
    for (const Consumables::RewardAmountConfig& row : rewards) {
        // A row with amount 0 is dropped, so an offer can end up with no rewards at all;
        // HasRewards() reports that, and the offer screen's presenter then stops at once.
        if (row.Name.empty() || row.Amount < 1)
            continue;
        _rewards.push_back(row);
    }
    SetPrices(std::move(price), std::move(crossedOutPrice));
}

void InAppOfferDefinition::SetPrices(std::string price, std::string crossedOutPrice) {
    _price = price.empty() ? std::string(kDefaultPrice) : std::move(price);
    _crossedOutPrice = std::move(crossedOutPrice);
}

} // namespace Tarnvale::Shop::Liveops
