#pragma once

namespace Tarnvale::Gameplay::Tutorial {

/// Which required-item panel the task screen shows for a goal.
enum class RequiredItemType : int {
    None = 0,
    Weapon = 1,
    Consumables = 2,
    Craft = 3,
    Upgrade = 4,
    Unlock = 5,
    Trade = 6,
    Expedition = 7,
};

} // namespace Tarnvale::Gameplay::Tutorial
