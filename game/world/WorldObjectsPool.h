#pragma once

#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The level's pools of world-object templates by id; prewarmed with the world-object pools.
class WorldObjectsPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<WorldObjectId> {};

} // namespace Tarnvale::World
