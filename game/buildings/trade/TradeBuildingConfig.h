#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/buildings/ISpeedUpAgent.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Buildings {

/// One trade: "TradePrice" (withdrawn at the start), "TradeDuration" (seconds), "TradeResult"
/// (given at the collect; its name is the trade's key), "OneTime", "TutorialLocked",
/// "SpeedUpHide" (its row has no skip button).
class TradeInfoConfig : public ISpeedUpAgentConfig {
public:
    std::vector<Consumables::RewardAmountConfig> TradePrice;
    double TradeDuration = 0.0;
    Consumables::RewardAmountConfig TradeResult;
    bool OneTime = false;
    bool TutorialLocked = false;

    bool SpeedUpHide() const override { return _speedUpHide; }
    void SetSpeedUpHide(bool value) override { _speedUpHide = value; }

private:
    friend void FromConfigJson(const nlohmann::json& record, TradeInfoConfig& config);
    bool _speedUpHide = false;
};

/// The rewarded-advert offers of the trade screen for one level of the player's weapon.
struct TradeGetResourcesInfo {
    int WeaponLevel = 0;
    std::vector<Consumables::RewardAmountConfig> Rewards;
};

/// The config record of a trade building: "TradeInfoList" (the trades, in screen order),
/// "TradeGetResourcesInfos" (advert offers by weapon level), "CraftLabel" (the screen's craft
/// wording).
struct TradeBuildingConfig {
    std::vector<TradeInfoConfig> TradeInfoList;
    std::vector<TradeGetResourcesInfo> TradeGetResourcesInfos;
    bool CraftLabel = false;
};

void FromConfigJson(const nlohmann::json& record, TradeInfoConfig& config);
void FromConfigJson(const nlohmann::json& record, TradeGetResourcesInfo& info);
void FromConfigJson(const nlohmann::json& record, TradeBuildingConfig& config);

} // namespace Tarnvale::Gameplay::Buildings
