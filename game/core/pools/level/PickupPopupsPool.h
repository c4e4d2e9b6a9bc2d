#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The pickup popups.
class PickupPopupsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
