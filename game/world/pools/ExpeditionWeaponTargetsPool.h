#pragma once

#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The level's pools of the weapon targets the expedition spawners place, by the target's id; prewarmed with the world-object pools.
class ExpeditionWeaponTargetsPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<WorldObjectId> {};

} // namespace Tarnvale::World
