#pragma once

#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The level's pools of the pickup visuals of pickups, one-time weapon pickups and booster pickups, by the pickup's id; prewarmed with the world-object pools.
class PickupablesPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<WorldObjectId> {};

} // namespace Tarnvale::World
