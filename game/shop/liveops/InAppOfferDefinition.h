#pragma once

#include <string>
#include <vector>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Shop::Liveops {

/// One live-ops offer as built from its config row: what it gives, what it costs, how it looks.
/// Sprites are sprite names (empty: none). Its rewards are its own copies of the usable rows.
class InAppOfferDefinition {
public:
    static constexpr const char* kDefaultHeader = "InAppOffer";
    static constexpr const char* kDefaultPrice = "$$";

    /// Keeps the rows with a name and an amount of at least 1, in order; an empty header gives
    /// "InAppOffer", an empty pack id the product id.
    InAppOfferDefinition(const std::vector<Consumables::RewardAmountConfig>& rewards, std::string productId, int productAmount,
                         std::string header, std::string description, std::string picture, std::string headerImage,
                         std::string mainImage, std::string price, std::string crossedOutPrice, std::string packId,
                         std::string type, int level);

    /// An empty price shows as "$$"; the crossed-out text is kept as given.
    void SetPrices(std::string price, std::string crossedOutPrice);

    const std::string& ProductId() const { return _productId; }
    int ProductAmount() const { return _productAmount; }
    const std::string& Header() const { return _header; }
    const std::string& Description() const { return _description; }
    const std::string& Price() const { return _price; }
    const std::string& CrossedOutPrice() const { return _crossedOutPrice; }
    const std::string& PackId() const { return _packId; }
    const std::string& Type() const { return _type; }
    int Level() const { return _level; }
    const std::string& Picture() const { return _picture; }
    const std::string& ExtraHeaderImage() const { return _headerImage; }
    const std::string& ExtraMainImage() const { return _mainImage; }
    const std::vector<Consumables::RewardAmountConfig>& Rewards() const { return _rewards; }
    bool HasRewards() const { return !_rewards.empty(); }

private:
    std::string _productId;
    int _productAmount = 0;
    std::string _header;
    std::string _description;
    std::string _price;
    std::string _crossedOutPrice;
    std::string _packId;
    std::string _type;
    int _level = -1;
    std::string _picture;
    std::string _headerImage;
    std::string _mainImage;
    std::vector<Consumables::RewardAmountConfig> _rewards;
};

} // namespace Tarnvale::Shop::Liveops
