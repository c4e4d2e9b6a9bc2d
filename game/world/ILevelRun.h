#pragma once

#include "engine/async/Cancellation.h"

namespace Tarnvale::World {

/// The run of the current level, as world objects read it: work that must not outlive the level
/// (but may outlive an object's own run) waits under its token.
class ILevelRun {
public:
    virtual ~ILevelRun() = default;
    /// Cancelled when the level is left, before its scene goes.
    virtual Engine::CancellationToken LevelToken() const = 0;
};

} // namespace Tarnvale::World
