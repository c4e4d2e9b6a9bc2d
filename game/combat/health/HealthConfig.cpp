/*
 * Fills a health config from its JSON record, taking the maximum from the "Health" key.
 */
#include "game/combat/health/HealthConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, HealthConfig& config) {
    Core::ConfigJson::Read(record, "Health", config.Health);
}

} // namespace Tarnvale::Gameplay::Combat
