/*
 * Reads the loop's clocks and switches its time scale between 0 and 1 through a pause count.
 */
#include "game/core/services/time/TimeService.h"

#include "engine/async/PlayerLoop.h"
#include "engine/platform/IUtcClock.h"

namespace Tarnvale::Core {

TimeService::TimeService(std::shared_ptr<Engine::PlayerLoop> loop, std::shared_ptr<Engine::IUtcClock> utcClock)
    : _loop(std::move(loop)), _utcClock(std::move(utcClock)) {}

double TimeService::GetUtcTime() const { return _utcClock->UnixSeconds(); }

float TimeService::GetRealtime() const { return static_cast<float>(_loop->RealtimeSinceStartup()); }

// The current scale multiplies the whole span: start 10 and real time 12 give 2 at scale 1, 0
// while paused.
float TimeService::GetDeltaRealtime(float time) const { return (GetRealtime() - time) * _loop->TimeScale(); }

float TimeService::GetDeltaTime() const { return _loop->DeltaTime(); }

void TimeService::Pause() {
    ++_pauseCount;
    _loop->SetTimeScale(0);
}

void TimeService::Resume() {
    // Keeps an unmatched Resume from making the count negative.
    if (_pauseCount > 0)
        --_pauseCount;
    if (_pauseCount == 0)
        _loop->SetTimeScale(1);
}

} // namespace Tarnvale::Core
