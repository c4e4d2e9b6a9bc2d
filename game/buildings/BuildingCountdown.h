#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tarnvale::Core {
class TimeService;
}

namespace Tarnvale::Gameplay::Buildings {

/// Counts `timeLeft` down once a frame by the real time passed times the time scale, then sets it
/// to -1 (also when it starts at or below 0). The real time is read anew each frame rather than
/// summed, so time held back under a time scale below 1 is not counted again once it returns.
Engine::Task<> CountDownAsync(const Core::TimeService& time, Engine::ReactiveProperty<double>& timeLeft,
                              Engine::CancellationToken ct);

} // namespace Tarnvale::Gameplay::Buildings
