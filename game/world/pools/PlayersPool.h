#pragma once

#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The level's pools of the player characters the player spawner places, by the player's id; prewarmed with the world-object pools.
class PlayersPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<WorldObjectId> {};

} // namespace Tarnvale::World
