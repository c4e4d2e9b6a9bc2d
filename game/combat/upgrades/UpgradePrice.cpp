#include "game/combat/upgrades/UpgradePrice.h"

#include <string>
#include <utility>

namespace Tarnvale::Gameplay::Combat::UpgradePrice {

bool HasEnough(Consumables::ConsumablesService& consumables, const std::vector<Consumables::RewardAmountConfig>& price) {
    // A price has a handful of rows: a flat list of sums beats a map here.
    std::vector<std::pair<const std::string*, int>> sums;
    sums.reserve(price.size());
    for (const auto& row : price) {
        auto it = sums.begin();
        while (it != sums.end() && *it->first != row.Name)
            ++it;
        if (it == sums.end())
            sums.emplace_back(&row.Name, row.Amount);
        else
            it->second = Consumables::ConsumablesService::SaturatingAdd(it->second, row.Amount);
    }
    for (const auto& [name, amount] : sums)
        if (!consumables.HasEnoughAmount(*name, amount))
            return false;
    return true;
}

} // namespace Tarnvale::Gameplay::Combat::UpgradePrice
