#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::Startup {

/// The start of one level's services: Init while the loading screen is shown, then Run.
class ILevelStartup {
public:
    virtual ~ILevelStartup() = default;
    /// Initialises the level's services in their fixed order; fails with a cancellation when `ct`
    /// is already cancelled, before anything is initialised.
    virtual Engine::Task<> InitAsync(Engine::CancellationToken ct) = 0;
    /// Runs the level's services in their fixed order; completes once the last is started.
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
};

} // namespace Tarnvale::Startup
