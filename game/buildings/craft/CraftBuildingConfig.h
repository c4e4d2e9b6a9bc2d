#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/buildings/ISpeedUpAgent.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Buildings {

/// The config record of a craft building, read by its config id; every amount and time is per
/// unit of a batch: "CraftPrice" (rows withdrawn per unit), "CraftDuration" (seconds per unit),
/// "CraftResult" (the product per unit), "SpeedUpHide". The same record may carry the fields of
/// the views' own records (the advert's rewards, the "get" screen's offer).
class CraftBuildingConfig : public ISpeedUpAgentConfig {
public:
    std::vector<Consumables::RewardAmountConfig> CraftPrice;
    float CraftDuration = 0.0f;
    Consumables::RewardAmountConfig CraftResult;

    bool SpeedUpHide() const override { return _speedUpHide; }
    void SetSpeedUpHide(bool value) override { _speedUpHide = value; }

private:
    friend void FromConfigJson(const nlohmann::json& record, CraftBuildingConfig& config);
    bool _speedUpHide = false;
};

void FromConfigJson(const nlohmann::json& record, CraftBuildingConfig& config);

} // namespace Tarnvale::Gameplay::Buildings
