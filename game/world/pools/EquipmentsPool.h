#pragma once

#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The level's pools of the equipment visuals shown on the player's skin, by the equipment's id; prewarmed with the world-object pools.
class EquipmentsPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<WorldObjectId> {};

} // namespace Tarnvale::World
