/*
 * Fills a pickup's reward rows from its JSON record through the shared config reader.
 */
#include "game/interaction/pickups/PickupConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Pickup {

void FromConfigJson(const nlohmann::json& record, PickupConfig& config) {
    Core::ConfigJson::Read(record, "Rewards", config.Rewards);
}

} // namespace Tarnvale::Gameplay::Pickup
