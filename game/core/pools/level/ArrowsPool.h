#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The world arrow views of the level's arrow service.
class ArrowsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
