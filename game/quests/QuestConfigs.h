#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

// The quests' records of the config file.
namespace Tarnvale::Gameplay::Config {

/// One quest: its fallback title, what a claim gives and the progress a claim needs.
struct QuestConfig {
    std::string Title;
    std::vector<Consumables::RewardAmountConfig> Rewards;
    int MaxProgress = 1;
};
void FromConfigJson(const nlohmann::json& record, QuestConfig& config);

/// One milestone chest of a period's track.
struct QuestProgressConfig {
    std::vector<Consumables::RewardAmountConfig> Rewards;
};
void FromConfigJson(const nlohmann::json& record, QuestProgressConfig& config);

/// The quests of a level: the weapon level (1-based) from which the HUD shows them, and each
/// period's milestones in track order.
struct QuestsAllProgressConfig {
    int WeaponLevel = 0;
    std::vector<QuestProgressConfig> DailyProgress;
    std::vector<QuestProgressConfig> WeeklyProgress;
};
void FromConfigJson(const nlohmann::json& record, QuestsAllProgressConfig& config);

} // namespace Tarnvale::Gameplay::Config
