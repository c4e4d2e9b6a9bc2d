#pragma once

#include "game/core/ids/NamedIdAsset.h"
#include "game/core/ids/NamedScriptableId.h"

namespace Tarnvale::Gameplay::Vfx {

/// Names one effect template of the level's effect pool. Compared by GUID; empty means "no effect".
class VfxId final : public Core::NamedScriptableId {};

/// The authored effect id ("type": "VfxId").
using VfxIdAsset = Core::NamedIdAsset<VfxId>;

} // namespace Tarnvale::Gameplay::Vfx
