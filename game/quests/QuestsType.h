#pragma once

namespace Tarnvale::Gameplay::Quests {

/// The two quest periods (the game's own int values).
enum class QuestsType : int { Daily = 0, Weekly = 1 };

} // namespace Tarnvale::Gameplay::Quests
