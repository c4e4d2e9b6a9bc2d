#pragma once

#include <string>

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// One consumable an offer may give: its catalogue name and the amount the asker needs.
struct OneTimeResourceReward {
    std::string Name;
    int Amount = 0;

    bool operator==(const OneTimeResourceReward&) const = default;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
