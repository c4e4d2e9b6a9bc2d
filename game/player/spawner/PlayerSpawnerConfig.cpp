/*
 * Reads the respawn interval of a player spawner from its JSON config record.
 */
#include "game/player/spawner/PlayerSpawnerConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Player {

void FromConfigJson(const nlohmann::json& record, PlayerSpawnerConfig& config) {
    Core::ConfigJson::Read(record, "Interval", config.Interval);
}

} // namespace Tarnvale::Gameplay::Player
