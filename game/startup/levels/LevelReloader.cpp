#include "game/startup/levels/LevelReloader.h"

#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

LevelReloader::LevelReloader(std::shared_ptr<LevelsLoadService> levelsLoadService)
    : _levelsLoadService(std::move(levelsLoadService)) {}

Engine::Task<> LevelReloader::ReloadCurrentLevelAsync() {
    auto levels = _levelsLoadService;
    co_await levels->LeaveLevelAsync();
    co_await levels->LoadLevelInOrderAsync(levels->GetActiveLevelIndex());
}

} // namespace Tarnvale::Startup
