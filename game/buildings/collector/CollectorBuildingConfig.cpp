/*
 * Fills a collector's config from its JSON record, one key per field; the strings are the record's
 * keys, so changing one means changing the data too.
 */
#include "game/buildings/collector/CollectorBuildingConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Buildings {

void FromConfigJson(const nlohmann::json& record, CollectorBuildingConfig& config) {
    Core::ConfigJson::Read(record, "Label", config.Label);
    Core::ConfigJson::Read(record, "WorkDuration", config.WorkDuration);
    Core::ConfigJson::Read(record, "ReloadDuration", config.ReloadDuration);
    Core::ConfigJson::Read(record, "Stages", config.Stages);
    Core::ConfigJson::Read(record, "Reward", config.Reward);
    // Private member, reachable here through the friend declaration.
    Core::ConfigJson::Read(record, "SpeedUpHide", config._speedUpHide);
}

} // namespace Tarnvale::Gameplay::Buildings
