#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The text toasts.
class TextToastsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
