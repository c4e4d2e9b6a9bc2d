#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/buildings/ISpeedUpAgent.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Buildings {

/// The config record of an unlockable object, read by its config id: "UnlockDuration" (seconds),
/// "UnlockPrice" (rows; missing or empty is a free unlock), "SpeedUpHide".
class UnlockBuildingConfig : public ISpeedUpAgentConfig {
public:
    /// A duration above this makes a paid unlock timed; compared in single precision.
    static constexpr float kTimedDurationThreshold = 1e-4f;

    float UnlockDuration = 0.0f;
    std::vector<Consumables::RewardAmountConfig> UnlockPrice;

    bool SpeedUpHide() const override { return _speedUpHide; }
    void SetSpeedUpHide(bool value) override { _speedUpHide = value; }

private:
    friend void FromConfigJson(const nlohmann::json& record, UnlockBuildingConfig& config);
    bool _speedUpHide = false;
};

void FromConfigJson(const nlohmann::json& record, UnlockBuildingConfig& config);

} // namespace Tarnvale::Gameplay::Buildings
