#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/buildings/ISpeedUpAgent.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Buildings {

/// The config record of a collector building: "Label" (the time-skip popup's title text),
/// "WorkDuration" and "ReloadDuration" (seconds), "Stages" (rewards per cycle), "Reward" (the
/// rows paid at each stage) and "SpeedUpHide" (read by nothing here: the collector's popups always
/// show their skip button).
class CollectorBuildingConfig : public ISpeedUpAgentConfig {
public:
    std::string Label;
    float WorkDuration = 0.0f;
    float ReloadDuration = 0.0f;
    int Stages = 0;
    std::vector<Consumables::RewardAmountConfig> Reward;

    bool SpeedUpHide() const override { return _speedUpHide; }
    void SetSpeedUpHide(bool value) override { _speedUpHide = value; }

private:
    friend void FromConfigJson(const nlohmann::json& record, CollectorBuildingConfig& config);
    bool _speedUpHide = false;
};

void FromConfigJson(const nlohmann::json& record, CollectorBuildingConfig& config);

} // namespace Tarnvale::Gameplay::Buildings
