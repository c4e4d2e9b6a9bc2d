#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The toasts that fly to a HUD counter.
class ConsumableFlyToastsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
