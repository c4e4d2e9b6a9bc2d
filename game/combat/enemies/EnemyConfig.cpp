/*
 * Fills an EnemyConfig from one JSON record, each member under a key spelled like the member
 * itself, so a key changed here must change in the config data too.
 */
#include "game/combat/enemies/EnemyConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, EnemyConfig& config) {
    Core::ConfigJson::Read(record, "Speed", config.Speed);
    Core::ConfigJson::Read(record, "SearchRadius", config.SearchRadius);
    Core::ConfigJson::Read(record, "FollowStoppageDistance", config.FollowStoppageDistance);
    Core::ConfigJson::Read(record, "FollowRadius", config.FollowRadius);
    Core::ConfigJson::Read(record, "SearchRadiusMove", config.SearchRadiusMove);
}

} // namespace Tarnvale::Gameplay::Combat
