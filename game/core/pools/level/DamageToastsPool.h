#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The damage-number toasts.
class DamageToastsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
