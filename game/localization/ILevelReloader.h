#pragma once

#include "engine/async/Task.h"

namespace Tarnvale::Localization {

/// What a language change needs of the level loader: save the shared storage and load the
/// current base level again, so every screen is built anew in the new language.
class ILevelReloader {
public:
    virtual ~ILevelReloader() = default;
    /// Completes when the level has been loaded again; fails with the load's failure.
    virtual Engine::Task<> ReloadCurrentLevelAsync() = 0;
};

} // namespace Tarnvale::Localization
