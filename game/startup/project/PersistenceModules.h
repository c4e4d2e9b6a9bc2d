#pragma once

#include "game/persistence/PersistentObjectJsonConverter.h"

namespace Tarnvale::Startup {

/// The registries of saved component classes the storages may create, bound once per run.
struct PersistenceModules {
    Persistence::PersistentObjectJsonConverter::Modules Modules;
};

} // namespace Tarnvale::Startup
