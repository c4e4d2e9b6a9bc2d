/*
 * Text constants for the second argument of TransactionSource. Both arguments are plain strings,
 * so the compiler does not notice a name and a type passed in the wrong order.
 */
#pragma once

namespace Tarnvale::Consumables {

/// The types a TransactionSource is tagged with.
struct TransactionType {
    static constexpr const char* IAP = "IAP";
    static constexpr const char* RV = "RV";
    static constexpr const char* Interstitial = "Interstitial";
    // Differs from TransactionName::DailyRewards by its capital D, so the two are not equal as
    // text.
    static constexpr const char* DailyRewards = "DailyRewards";
    static constexpr const char* WeeklyRewards = "WeeklyRewards";
    static constexpr const char* Equipments = "Equipments";
    static constexpr const char* Upgrade = "Upgrade";
    static constexpr const char* Unlock = "Unlock";
    static constexpr const char* Craft = "Craft";
    static constexpr const char* Trade = "Trade";
    static constexpr const char* Collector = "Collector";
    // Skip and Get have the same text in TransactionName.
    static constexpr const char* Skip = "Skip";
    static constexpr const char* Get = "Get";
    static constexpr const char* Weapon = "Weapon";
    static constexpr const char* Pickup = "Pickup";
    static constexpr const char* Expedition = "Expedition";
};

} // namespace Tarnvale::Consumables
