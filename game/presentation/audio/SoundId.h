#pragma once

#include "game/core/ids/NamedIdAsset.h"
#include "game/core/ids/NamedScriptableId.h"

namespace Tarnvale::Gameplay::Audio {

/// Names one sound of a level's sound table. Compared by GUID; empty means "no sound".
class SoundId final : public Core::NamedScriptableId {};

/// The authored sound id ("type": "SoundId").
using SoundIdAsset = Core::NamedIdAsset<SoundId>;

} // namespace Tarnvale::Gameplay::Audio
