#pragma once

namespace Tarnvale::Gameplay::Expeditions {

/// Where one expedition of a group entry stands, from the entry's saved completion index.
enum class ExpeditionState : int { Locked = 0, Unlocked = 1, Completed = 2 };

} // namespace Tarnvale::Gameplay::Expeditions
