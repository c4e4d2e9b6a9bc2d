/*
 * Fills the config of an unlockable object from one JSON record; friendship with the class lets it
 * write the private speed-up flag directly.
 */
#include "game/buildings/unlock/UnlockBuildingConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Buildings {

void FromConfigJson(const nlohmann::json& record, UnlockBuildingConfig& config) {
    Core::ConfigJson::Read(record, "UnlockDuration", config.UnlockDuration);
    Core::ConfigJson::Read(record, "UnlockPrice", config.UnlockPrice);
    Core::ConfigJson::Read(record, "SpeedUpHide", config._speedUpHide);
}

} // namespace Tarnvale::Gameplay::Buildings
