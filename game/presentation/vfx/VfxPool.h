#pragma once

#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/presentation/vfx/VfxId.h"

namespace Tarnvale::Gameplay::Vfx {

/// The level's pools of effect templates by effect id; an instance taken from it is active. The
/// level prewarms it with the effect pools.
class VfxPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<VfxId> {};

} // namespace Tarnvale::Gameplay::Vfx
