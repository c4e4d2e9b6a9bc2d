#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Consumables {

/// The row of every price and reward list, in configs and data assets. Its field names are its
/// keys in config records and authored assets.
struct RewardAmountConfig {
    /// A Chance that means the row is always given (features that roll treat it as 100).
    static constexpr int kAlwaysGiven = -1;

    /// The consumable's catalogue name.
    std::string Name;
    int Amount = 0;
    /// A percentage for rolled rewards, or kAlwaysGiven.
    int Chance = kAlwaysGiven;
    /// A row that applies only once; the feature that owns the list decides when.
    bool OneTimePurchase = false;

    static const Engine::FieldList<RewardAmountConfig>& Fields();
};

/// Reads a config record; absent members keep their defaults (Chance -1). Throws FormatException
/// naming the member for a value of the wrong kind.
void FromConfigJson(const nlohmann::json& record, RewardAmountConfig& config);

} // namespace Tarnvale::Consumables
