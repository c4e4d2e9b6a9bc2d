#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The flying item pictures of the quest, shop and trade screens.
class ItemFlyersPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
