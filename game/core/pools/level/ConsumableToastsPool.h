#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The consumable icon toasts.
class ConsumableToastsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
