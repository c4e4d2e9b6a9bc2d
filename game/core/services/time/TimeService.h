#pragma once

#include <memory>

#include "engine/di/Inject.h"

namespace Engine {
class PlayerLoop;
class IUtcClock;
} // namespace Engine

namespace Tarnvale::Core {

/// The one place the game reads clocks and freezes game time: UTC for timers that run while the
/// game is closed, real time since start-up for timers that run while game time is frozen, and
/// frame deltas. Pause and Resume are counted: game time runs again only when every Pause has
/// had its Resume, so closing one full-screen moment does not unfreeze another one under it.
/// Main thread only.
class TimeService {
public:
    using Inject = Engine::Inject<Engine::PlayerLoop, Engine::IUtcClock>;

    TimeService(std::shared_ptr<Engine::PlayerLoop> loop, std::shared_ptr<Engine::IUtcClock> utcClock);

    /// Seconds, with fraction, from 1970-01-01 00:00 UTC to now.
    double GetUtcTime() const;
    /// Real time since start-up, in seconds.
    float GetRealtime() const;
    /// (real time now - `time`) x the current time scale: a real-time span as game time, so timers
    /// that subtract a stored start stand still while game time is frozen.
    float GetDeltaRealtime(float time) const;
    /// The last frame's duration in game time (0 while the time scale is 0).
    float GetDeltaTime() const;

    /// Freezes game time (time scale 0) and counts the pause.
    void Pause();
    /// Ends one pause; when none is left, the time scale goes back to 1. A Resume without a
    /// Pause sets the time scale to 1.
    void Resume();
    /// Pauses not yet resumed.
    int PauseCount() const { return _pauseCount; }

private:
    std::shared_ptr<Engine::PlayerLoop> _loop;
    std::shared_ptr<Engine::IUtcClock> _utcClock;
    int _pauseCount = 0;
};

} // namespace Tarnvale::Core
