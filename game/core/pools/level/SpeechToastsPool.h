#pragma once

#include "game/core/pools/SceneObjectPoolBehaviour.h"

namespace Tarnvale::Pools {

/// The speech toasts.
class SpeechToastsPool final : public SceneObjectPoolBehaviour {};

} // namespace Tarnvale::Pools
