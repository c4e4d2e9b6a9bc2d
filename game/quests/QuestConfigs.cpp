/*
 * Fills the quest config structs from parsed JSON, one overload per struct, with each key spelled
 * exactly like the member it fills.
 */
#include "game/quests/QuestConfigs.h"

#include <nlohmann/json.hpp>

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Config {

void FromConfigJson(const nlohmann::json& record, QuestConfig& config) {
    Core::ConfigJson::Read(record, "Title", config.Title);
    Core::ConfigJson::Read(record, "Rewards", config.Rewards);
    Core::ConfigJson::Read(record, "MaxProgress", config.MaxProgress);
}

void FromConfigJson(const nlohmann::json& record, QuestProgressConfig& config) {
    Core::ConfigJson::Read(record, "Rewards", config.Rewards);
}

// The target's type alone selects the overload, so a caller passing another struct reads other
// keys from the same record.
void FromConfigJson(const nlohmann::json& record, QuestsAllProgressConfig& config) {
    Core::ConfigJson::Read(record, "WeaponLevel", config.WeaponLevel);
    Core::ConfigJson::Read(record, "DailyProgress", config.DailyProgress);
    Core::ConfigJson::Read(record, "WeeklyProgress", config.WeeklyProgress);
}

} // namespace Tarnvale::Gameplay::Config
