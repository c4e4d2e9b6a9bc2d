#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Services::Ads {

/// What a consumables advert may grant, as its owner's config reads it.
class IRewardedAdsConsumablesConfig {
public:
    virtual ~IRewardedAdsConsumablesConfig() = default;
    virtual const std::vector<Consumables::RewardAmountConfig>& RewardedAdConsumables() const = 0;
};

/// A config record listing the candidate rewards of a consumables advert, read by its owner's id.
class RewardedAdsConsumablesConfig final : public IRewardedAdsConsumablesConfig {
public:
    const std::vector<Consumables::RewardAmountConfig>& RewardedAdConsumables() const override {
        return _rewardedAdConsumables;
    }

    friend void FromConfigJson(const nlohmann::json& record, RewardedAdsConsumablesConfig& config);

private:
    std::vector<Consumables::RewardAmountConfig> _rewardedAdConsumables;
};

void FromConfigJson(const nlohmann::json& record, RewardedAdsConsumablesConfig& config);

} // namespace Tarnvale::Services::Ads
