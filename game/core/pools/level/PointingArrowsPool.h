#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The pointing-arrow views.
class PointingArrowsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
