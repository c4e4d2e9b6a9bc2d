#pragma once

#include "game/persistence/ReactiveValuePersistentComponent.h"

namespace Tarnvale::Persistence {

/// The amount of one consumable in the level, on the consumable's own id, saved as "V". Written
/// whatever the value once it exists: an amount spent to 0 or below must not come back at its
/// initial amount after a reload.
class ConsumableAmountPersistentComponent : public ReactiveValuePersistentComponent<int> {};

} // namespace Tarnvale::Persistence
