#pragma once

#include "game/core/pools/InjectingSceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The pickups the one-time world-object resource offers place in the world (injected).
class OneTimeResourcePickupPool final : public InjectingSceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
