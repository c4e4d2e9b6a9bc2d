#pragma once

#include "game/persistence/ReactiveValuePersistentComponent.h"

namespace Tarnvale::Persistence {

/// The current base-level index, on the level loader's shared object; 0 when new.
class LevelIndexPersistentComponent : public ReactiveValuePersistentComponent<int> {};

} // namespace Tarnvale::Persistence
