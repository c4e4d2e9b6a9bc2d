/*
 * Moves the game to a base level on request: expedition state is cleared, the current level is
 * left, then the new one is loaded by index. The order matters, because leaving the level also
 * ends this object.
 */
#include "game/cheats/LevelsCheat.h"

#include "game/buildings/exits/IExitServices.h"
#include "game/cheats/CheatOptions.h"
#include "game/expeditions/ExpeditionsService.h"

namespace Tarnvale::Project::Cheats {

LevelsCheat::LevelsCheat(std::shared_ptr<Gameplay::Buildings::IBuildingLevels> levels,
                         std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions)
    : _levels(std::move(levels)), _expeditions(std::move(expeditions)) {}

void LevelsCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->Level1Requested, [this] { LoadLevel1(); });
    _subscriptions.Add(_options->Level2Requested, [this] { LoadLevel2(); });
}

void LevelsCheat::Dispose() { _subscriptions.RemoveAll(); }

Engine::Task<> LevelsCheat::LoadLevelAsync(int index) {
    // The load replaces this level's scope, this cheat included: hold what the rest needs.
    auto levels = _levels;
    // Done before the first await, while the member _expeditions is still there to use.
    if (_expeditions->IsExpedition())
        _expeditions->ClearAllExpeditions();
    co_await levels->LeaveLevelAsync();
    // From the first await on, only the locals levels and index may be used, not members.
    co_await levels->LoadLevelInOrderAsync(index);
}

} // namespace Tarnvale::Project::Cheats
