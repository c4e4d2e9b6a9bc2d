#pragma once

#include "game/consumables/ConsumablePersistenceId.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"

namespace Tarnvale::Consumables {

/// The level's pools of consumable reward visuals that one-time resource pickups show, by
/// consumable id; prewarmed with the consumable pools.
class ConsumableRewardPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<ConsumablePersistenceId> {};

} // namespace Tarnvale::Consumables
