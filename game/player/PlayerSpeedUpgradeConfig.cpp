/*
 * Reads the nested speed upgrade record from JSON, one overload per depth, and picks the record
 * for a level.
 */
#include "game/player/PlayerSpeedUpgradeConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Player {

const PlayerSpeedUpgradeLevelConfig* PlayerSpeedUpgradeItemConfig::GetLevel(int level) const {
    if (Levels.empty())
        return nullptr;
    // With three records level 1 gives the second, while 5 and -1 both give the third. Testing for
    // a negative level first keeps the cast to size_t from wrapping.
    return level >= 0 && size_t(level) < Levels.size() ? &Levels[size_t(level)] : &Levels.back();
}

void FromConfigJson(const nlohmann::json& record, PlayerSpeedUpgradeLevelConfig& config) {
    Core::ConfigJson::Read(record, "Price", config.Price);
    Core::ConfigJson::Read(record, "Speed", config.Speed);
}

void FromConfigJson(const nlohmann::json& record, PlayerSpeedUpgradeItemConfig& config) {
    Core::ConfigJson::Read(record, "Levels", config.Levels);
}

void FromConfigJson(const nlohmann::json& record, PlayerSpeedUpgradeConfig& config) {
    Core::ConfigJson::Read(record, "Upgrade", config.Upgrade);
}

} // namespace Tarnvale::Gameplay::Player
