/*
 * Fills a cheat point's config from a JSON record, reading each field under a key spelled exactly
 * like its member, so renaming a key breaks authored records.
 */
#include "game/cheats/CheatTutorialConfig.h"

#include <nlohmann/json.hpp>

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Project::Cheats {

void FromConfigJson(const nlohmann::json& record, CheatTutorialConfig& config) {
    Core::ConfigJson::Read(record, "Rewards", config.Rewards);
    Core::ConfigJson::Read(record, "TutorialOverride", config.TutorialOverride);
    Core::ConfigJson::Read(record, "SpawnToTarget", config.SpawnToTarget);
}

} // namespace Tarnvale::Project::Cheats
