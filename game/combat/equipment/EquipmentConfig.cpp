/*
 * Reads an equipment record from JSON in three nested steps: "Upgrade" holds the item, "Levels"
 * its level records, and each level its price, health and damage.
 */
#include "game/combat/equipment/EquipmentConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

// Works as a friend because the config types expose no setters.
void FromConfigJson(const nlohmann::json& record, EquipmentUpgradeLevelConfig& config) {
    Core::ConfigJson::Read(record, "Price", config._price);
    Core::ConfigJson::Read(record, "Health", config._health);
    Core::ConfigJson::Read(record, "Damage", config._damage);
}

void FromConfigJson(const nlohmann::json& record, EquipmentItemConfig& config) {
    Core::ConfigJson::Read(record, "Levels", config._levels);
}

void FromConfigJson(const nlohmann::json& record, EquipmentConfig& config) {
    Core::ConfigJson::Read(record, "Upgrade", config._upgrade);
}

} // namespace Tarnvale::Gameplay::Combat
