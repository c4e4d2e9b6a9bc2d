#pragma once

#include "game/combat/creatures/CreatureId.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"

namespace Tarnvale::Gameplay::Combat {

/// The level's pool of enemy templates by creature id; found and prewarmed by the level's pools.
class CreaturesPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<CreatureId> {};

} // namespace Tarnvale::Gameplay::Combat
