#pragma once

#include <memory>

#include "game/core/services/time/TimeScaleHandle.h"

namespace Tarnvale::Tindrel::Services::GameTime {

/// Combines any number of handles into the engine's time scale: their product, 1 with none.
class ITimeScaleService {
public:
    virtual ~ITimeScaleService() = default;
    /// A new handle at 1. The caller owns it and disposes it to drop its factor.
    virtual std::shared_ptr<TimeScaleHandle> CreateTimeScaleHandle() = 0;
};

/// Counted pauses of game time, one per retainer.
class IGamePauseService {
public:
    virtual ~IGamePauseService() = default;
    /// Freezes game time for `retainer`; a second retain by the same retainer is refused.
    virtual void RetainPause(const void* retainer) = 0;
    /// Ends `retainer`'s pause; without one, nothing happens.
    virtual void ReleasePause(const void* retainer) = 0;
};

} // namespace Tarnvale::Tindrel::Services::GameTime
