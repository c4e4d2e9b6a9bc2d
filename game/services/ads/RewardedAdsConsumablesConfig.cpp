/*
 * Fills a config's private reward list, as its friend, from the "RewardedAdConsumables" member of
 * a JSON record.
 */
#include "game/services/ads/RewardedAdsConsumablesConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Services::Ads {

void FromConfigJson(const nlohmann::json& record, RewardedAdsConsumablesConfig& config) {
    Core::ConfigJson::Read(record, "RewardedAdConsumables", config._rewardedAdConsumables);
}

} // namespace Tarnvale::Services::Ads
