/*
 * Reads the speed-up config id from the level active at the moment of the call, keeping no copy.
 */
#include "game/startup/level/LevelSpeedUpConfigId.h"

#include "game/startup/levels/LevelData.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

std::string LevelSpeedUpConfigId::SpeedUpConfigId() const {
    const auto data = _levels->GetActiveLevelData();
    return data ? data->SpeedUpConfigId() : std::string();
}

} // namespace Tarnvale::Startup
