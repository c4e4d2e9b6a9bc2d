#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The screen-space arrow views of the UI arrow service.
class UiArrowsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
