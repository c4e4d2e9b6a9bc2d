#pragma once

#include <string>

#include "engine/di/DiContainer.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {

/// Waits for the loaded level's player and puts the weapon type `weapon` in his hands, as taking
/// its pickup does; false when there is no player or he cannot carry it.
inline bool GivePlayerWeapon(StartupHarness& run, const std::string& weapon) {
    Engine::DiContainer* level = run.LevelContainer();
    if (!level)
        return false;
    Gameplay::Player::PlayerFlow* player = nullptr;
    const bool found = run.RunUntil(
        [&] { return (player = level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>()); },
        600);
    Gameplay::Combat::WeaponAgent* carrier = nullptr;
    return found && player->TryGet(carrier) && carrier->TryAddWeapon(weapon);
}

} // namespace Tarnvale::Testing
