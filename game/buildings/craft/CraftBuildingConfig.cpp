/*
 * Fills a craft record from JSON key by key, as a friend for the private hide flag; the flow's
 * CheckConfig tests the duration and the consumable names afterwards.
 */
#include "game/buildings/craft/CraftBuildingConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Buildings {

void FromConfigJson(const nlohmann::json& record, CraftBuildingConfig& config) {
    Core::ConfigJson::Read(record, "CraftPrice", config.CraftPrice);
    Core::ConfigJson::Read(record, "CraftDuration", config.CraftDuration);
    Core::ConfigJson::Read(record, "CraftResult", config.CraftResult);
    Core::ConfigJson::Read(record, "SpeedUpHide", config._speedUpHide);
}

} // namespace Tarnvale::Gameplay::Buildings
