/*
 * Looks up level data for the expeditions: the running level's scene name and the expedition data
 * of a named level.
 */
#include "game/startup/level/ExpeditionLevels.h"

#include "engine/core/Exceptions.h"
#include "game/startup/levels/ExpeditionLevelData.h"

namespace Tarnvale::Startup {

ExpeditionLevels::ExpeditionLevels(std::shared_ptr<LevelsLoadService> levels) : _levels(std::move(levels)) {
    if (!_levels)
        throw Engine::ArgumentNullException("levels");
}

std::string ExpeditionLevels::RunningSceneName() const {
    const auto& running = _levels->GetRunningLevelData();
    return running ? running->SceneName() : std::string();
}

std::shared_ptr<Gameplay::Expeditions::IExpeditionLevelData> ExpeditionLevels::GetExpeditionLevelData(
    const std::string& sceneName) const {
    // Null both for an unknown scene and for a level that is not an expedition level, so HasLevel
    // can be true where this returns null.
    return std::dynamic_pointer_cast<Levels::ExpeditionLevelData>(_levels->GetLevelData(sceneName));
}

} // namespace Tarnvale::Startup
