#pragma once

#include <vector>

#include "game/buildings/IExtraConsumablesAgent.h"
#include "game/buildings/ISpeedUpAgent.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"

namespace Tarnvale::Gameplay::Buildings {

/// A weapon's level record as the weapon bench hands it on: the speed-up screen, the popup and the
/// extra-consumables screen read their fields through it. A copy of the combat record, since the
/// combat layer knows nothing of buildings.
class UpgradeBuildingLevelConfig : public ISpeedUpAgentConfig,
                                   public IExtraConsumablesPriceConfig,
                                   public IRewardedAdConsumablesAmountConfig {
public:
    UpgradeBuildingLevelConfig() = default;
    explicit UpgradeBuildingLevelConfig(const Combat::WeaponUpgradeLevelConfig& level);

    const Combat::WeaponUpgradeLevelConfig& Level() const { return _level; }
    const std::vector<Consumables::RewardAmountConfig>& Price() const { return _level.PriceRows; }
    float Duration() const { return _level.Duration; }

    bool SpeedUpHide() const override { return _level.SpeedUpHide; }
    void SetSpeedUpHide(bool value) override { _level.SpeedUpHide = value; }
    const std::vector<ExtraConsumablePriceConfig>& ConsumablePrices() const override { return _prices; }
    void SetConsumablePrices(std::vector<ExtraConsumablePriceConfig> prices) override { _prices = std::move(prices); }
    const std::vector<Consumables::RewardAmountConfig>& RewardedAdConsumablesAmounts() const override {
        return _level.RewardedAdConsumablesAmounts;
    }
    void SetRewardedAdConsumablesAmounts(std::vector<Consumables::RewardAmountConfig> amounts) override {
        _level.RewardedAdConsumablesAmounts = std::move(amounts);
    }

private:
    Combat::WeaponUpgradeLevelConfig _level;
    std::vector<ExtraConsumablePriceConfig> _prices;
};

} // namespace Tarnvale::Gameplay::Buildings
