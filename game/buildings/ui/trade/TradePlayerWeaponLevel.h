#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Buildings {

/// The player's shown level of his first owned weapon of `weaponTypeId` (the weapon's upgrade's
/// stored level + 1), or 0 without a player or such a weapon. Allocates nothing.
int TradePlayerWeaponLevel(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId);

/// Waits, testing once per frame from the next frame on, until that level is above 0, and returns it.
Engine::Task<int> TradePlayerWeaponLevelAsync(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId,
                                              Engine::CancellationToken ct);

} // namespace Tarnvale::Gameplay::Buildings
