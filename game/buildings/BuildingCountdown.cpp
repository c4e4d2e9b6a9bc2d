#include "game/buildings/BuildingCountdown.h"

#include "engine/async/Awaiters.h"
#include "game/core/services/time/TimeService.h"

namespace Tarnvale::Gameplay::Buildings {

Engine::Task<> CountDownAsync(const Core::TimeService& time, Engine::ReactiveProperty<double>& timeLeft,
                              Engine::CancellationToken ct) {
    float mark = time.GetRealtime();
    while (timeLeft.Value() > 0) {
        co_await Engine::Yield(ct);
        const float delta = time.GetDeltaRealtime(mark);
        mark += delta;
        const double left = timeLeft.Value() - delta;
        timeLeft.SetValue(left > 0 ? left : -1.0);
    }
    // A first reading already at or below 0 (a long absence) never entered the loop.
    timeLeft.SetValue(-1.0);
}

} // namespace Tarnvale::Gameplay::Buildings
