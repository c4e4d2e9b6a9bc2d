/*
 * Fills a survivor's three texts from the members of the same names in a JSON record.
 */
#include "game/combat/survivors/SurvivorConfig.h"

#include <nlohmann/json.hpp>

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

// Read in order: when one throws, the texts before it are already written.
void FromConfigJson(const nlohmann::json& record, SurvivorConfig& config) {
    Core::ConfigJson::Read(record, "StartText", config.StartText);
    Core::ConfigJson::Read(record, "TargetText", config.TargetText);
    Core::ConfigJson::Read(record, "EndText", config.EndText);
}

} // namespace Tarnvale::Gameplay::Combat
