#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Services::Ads {

/// The reward candidates of the timed interstitial for one weapon level.
struct InterstitialInfoConfig {
    /// The row applies when it equals the inventory weapon's saved 0-based level plus one.
    int WeaponLevel = 0;
    std::vector<Consumables::RewardAmountConfig> Rewards;
};

/// The config record of the timed interstitial, the no-ads offer and the rate-us prompt.
struct InterstitialConfig {
    bool Enabled = false;
    /// Seconds between interstitials for a new player (first session, no interstitial paid yet).
    int FirstTime = 0;
    /// Seconds between interstitials in every other case.
    int SecondTime = 0;
    /// Seconds before the advert at which the pre-roll screen opens.
    int ShowBefore = 0;
    /// Sessions to skip between automatic promo screens.
    int ShowPromoOnSession = 0;
    /// What every no-ads item after the first comes with.
    std::vector<Consumables::RewardAmountConfig> ShopReward;
    std::vector<InterstitialInfoConfig> InterstitialInfo;
    /// The most reward toasts flown for one reward.
    int MaxFlyups = 0;
    float FirstTimeRateUs = 0;
    float SecondTimeRateUs = 0;
    int ShowRateUsOnSession = 0;
    std::vector<Consumables::RewardAmountConfig> RateUsRewards;
};

void FromConfigJson(const nlohmann::json& record, InterstitialInfoConfig& config);
void FromConfigJson(const nlohmann::json& record, InterstitialConfig& config);

/// Why the record `configId` cannot run the loop ("InterstitialConfig \"<id>\": InterstitialInfo[1]
/// has no Rewards"), or none when it can: the loop needs at least one row, each with a reward.
std::optional<std::string> FindInterstitialConfigError(const InterstitialConfig& config, const std::string& configId);

} // namespace Tarnvale::Services::Ads
