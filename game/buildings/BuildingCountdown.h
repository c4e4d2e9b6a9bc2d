#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tarnvale::Core {
class TimeService;
}

namespace Tarnvale::Gameplay::Buildings {

/// Counts `timeLeft` down once a frame by the real time passed since the mark times the time
/// scale, then sets it to -1 (also when it starts at or below 0). The mark moves on by that scaled
/// span only, so real time held back by a pause is counted in one frame once time runs again: the
/// time shown then is what a restart computes from the saved UTC start. Every building timer
/// (unlock, craft, collector, trade, upgrade) counts through here.
Engine::Task<> CountDownAsync(const Core::TimeService& time, Engine::ReactiveProperty<double>& timeLeft,
                              Engine::CancellationToken ct);

} // namespace Tarnvale::Gameplay::Buildings
