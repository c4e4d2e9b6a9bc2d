/*
 * Fills the nested upgrade records from JSON, one key per overload: "Upgrade" holds the item, its
 * "Levels" the list of levels, and each level its "Price" rows.
 */
#include "game/combat/upgrades/UpgradeConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, UpgradeLevelConfig& config) {
    Core::ConfigJson::Read(record, "Price", config._price);
}

void FromConfigJson(const nlohmann::json& record, UpgradeItemConfig& config) {
    Core::ConfigJson::Read(record, "Levels", config._levels);
}

void FromConfigJson(const nlohmann::json& record, UpgradeConfig& config) {
    Core::ConfigJson::Read(record, "Upgrade", config._upgrade);
}

} // namespace Tarnvale::Gameplay::Combat
