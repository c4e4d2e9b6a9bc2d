#pragma once

#include "game/combat/creatures/EnemySkinId.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"

namespace Tarnvale::Gameplay::Combat {

/// The level's pool of enemy skin templates by skin id; found and prewarmed by the level's pools.
class EnemySkinsPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<EnemySkinId> {};

} // namespace Tarnvale::Gameplay::Combat
