#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Player {

/// One level of the player's walk speed: the price of reaching it and the speed there.
struct PlayerSpeedUpgradeLevelConfig {
    std::vector<Consumables::RewardAmountConfig> Price;
    float Speed = 0.0f;
};

/// The level records of the player's speed; index i describes stored level i.
struct PlayerSpeedUpgradeItemConfig {
    std::vector<PlayerSpeedUpgradeLevelConfig> Levels;

    /// The record at `level`, or the last record at or past the end (and below 0); null for an
    /// empty list.
    const PlayerSpeedUpgradeLevelConfig* GetLevel(int level) const;
};

/// The config record ("Upgrade": the levels) of the player's speed upgrade.
struct PlayerSpeedUpgradeConfig {
    PlayerSpeedUpgradeItemConfig Upgrade;
};

void FromConfigJson(const nlohmann::json& record, PlayerSpeedUpgradeLevelConfig& config);
void FromConfigJson(const nlohmann::json& record, PlayerSpeedUpgradeItemConfig& config);
void FromConfigJson(const nlohmann::json& record, PlayerSpeedUpgradeConfig& config);

} // namespace Tarnvale::Gameplay::Player
