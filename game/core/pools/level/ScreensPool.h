#pragma once

#include "game/core/pools/InjectingTypedTemplatePoolsStorageBehaviour.h"

namespace Tarnvale::Pools {

/// The screen views the screen factory hands out, by view type (injected).
class ScreensPool final : public InjectingTypedTemplatePoolsStorageBehaviour {};

} // namespace Tarnvale::Pools
