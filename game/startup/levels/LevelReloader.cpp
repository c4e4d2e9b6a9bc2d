/*
 * Restarts what the player is in: the current expedition if there is one, otherwise the stored
 * base level.
 */
#include "game/startup/levels/LevelReloader.h"

#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

LevelReloader::LevelReloader(std::shared_ptr<LevelsLoadService> levelsLoadService)
    : _levelsLoadService(std::move(levelsLoadService)) {}

Engine::Task<> LevelReloader::ReloadCurrentLevelAsync() {
    // Local copies keep the loader alive and fix which level's expeditions are asked, even if
    // LevelInit is called during the save.
    auto levels = _levelsLoadService;
    const std::weak_ptr<Gameplay::Expeditions::ExpeditionsService> level = _expeditions;
    co_await levels->LeaveLevelAsync();
    // The entry being played, not the first one with an unlocked expedition (maybe another group's).
    if (auto expeditions = level.lock()) {
        // With the expeditions gone or none being played, control falls through to the base level.
        if (const Gameplay::Expeditions::ExpeditionsFlow* current = expeditions->CurrentExpedition()) {
            expeditions->RestartExpedition(current->GetId());
            co_return;
        }
    }
    co_await levels->LoadLevelInOrderAsync(levels->GetActiveLevelIndex());
}

} // namespace Tarnvale::Startup
