#pragma once

#include <optional>
#include <string>

#include "game/persistence/ReactiveValuePersistentComponent.h"

namespace Tarnvale::Persistence {

/// The scene name of the level to load instead of the base level; empty (or null) means the base
/// level at the stored index.
class LevelNamePersistentComponent : public ReactiveValuePersistentComponent<std::optional<std::string>> {};

} // namespace Tarnvale::Persistence
