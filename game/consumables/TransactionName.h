/*
 * Text constants for the first argument of TransactionSource, which copies them into its own
 * string.
 */
#pragma once

namespace Tarnvale::Consumables {

/// The fixed names a TransactionSource carries when no scene object caused the change.
struct TransactionName {
    // The four daily and weekly values begin in lower case, unlike the others. TransactionSource
    // compares text exactly, so case counts.
    static constexpr const char* DailyRewards = "dailyRewards";
    static constexpr const char* WeeklyRewards = "weeklyRewards";
    // The text ends in Final although the constant says Chest; compare with the constant, not with
    // its name.
    static constexpr const char* DailyRewardsChest = "dailyRewardsFinal";
    static constexpr const char* WeeklyRewardsChest = "weeklyRewardsFinal";
    static constexpr const char* Skip = "Skip";
    static constexpr const char* Get = "Get";
    static constexpr const char* NoAds = "NoAds";
    static constexpr const char* HardShop = "HardShop";
    static constexpr const char* SoftShop = "SoftShop";
    static constexpr const char* SpecialShop = "SpecialShop";
    static constexpr const char* RewardedAd = "RewardedAd";
    static constexpr const char* EnterExpedition = "EnterExpedition";
    static constexpr const char* EquipmentUpgrade = "EquipmentUpgrade";
    static constexpr const char* Tutorial = "Tutorial";
};

} // namespace Tarnvale::Consumables
