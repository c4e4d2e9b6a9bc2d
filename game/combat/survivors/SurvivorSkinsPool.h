#pragma once

#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Combat {

/// The level's pool of survivor skin templates, one per survivor id; found and prewarmed by the
/// level's pools.
class SurvivorSkinsPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<World::WorldObjectId> {};

} // namespace Tarnvale::Gameplay::Combat
