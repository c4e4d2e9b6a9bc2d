/*
 * Fills the timed interstitial's config structs from JSON records, field by field under keys that
 * match the member names, and then checks that a filled record has what the reward draw needs.
 */
#include "game/services/ads/InterstitialConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Services::Ads {

void FromConfigJson(const nlohmann::json& record, InterstitialInfoConfig& config) {
    Core::ConfigJson::Read(record, "WeaponLevel", config.WeaponLevel);
    Core::ConfigJson::Read(record, "Rewards", config.Rewards);
}

void FromConfigJson(const nlohmann::json& record, InterstitialConfig& config) {
    using Core::ConfigJson::Read;
    Read(record, "Enabled", config.Enabled);
    Read(record, "FirstTime", config.FirstTime);
    Read(record, "SecondTime", config.SecondTime);
    Read(record, "ShowBefore", config.ShowBefore);
    Read(record, "ShowPromoOnSession", config.ShowPromoOnSession);
    Read(record, "ShopReward", config.ShopReward);
    Read(record, "InterstitialInfo", config.InterstitialInfo);
    Read(record, "MaxFlyups", config.MaxFlyups);
    Read(record, "FirstTimeRateUs", config.FirstTimeRateUs);
    Read(record, "SecondTimeRateUs", config.SecondTimeRateUs);
    Read(record, "ShowRateUsOnSession", config.ShowRateUsOnSession);
    Read(record, "RateUsRewards", config.RateUsRewards);
}

// The reward draw takes the last row as its fallback and indexes into a row's rewards, so neither
// list may be empty. The times and MaxFlyups are not checked here.
std::optional<std::string> FindInterstitialConfigError(const InterstitialConfig& config, const std::string& configId) {
    const std::string record = "InterstitialConfig \"" + configId + "\": ";
    if (config.InterstitialInfo.empty())
        return record + "InterstitialInfo has no rows";
    // Stops at the first bad row; the index in the message counts from 0.
    for (std::size_t i = 0; i < config.InterstitialInfo.size(); ++i)
        if (config.InterstitialInfo[i].Rewards.empty())
            return record + "InterstitialInfo[" + std::to_string(i) + "] has no Rewards";
    return std::nullopt;
}

} // namespace Tarnvale::Services::Ads
