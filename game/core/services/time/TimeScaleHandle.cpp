/*
 * Holds one time-scale factor: a new value is checked, compared, stored and then announced, while
 * disposal hands the handle to its dispose action.
 */
#include "game/core/services/time/TimeScaleHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Tindrel::Services::GameTime {

bool TimeScaleHandle::Approximately(float a, float b) {
    // The absolute floor lets 0 match 0, where the relative term is 0 and the strict comparison
    // below would fail.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

void TimeScaleHandle::SetTimeScaleValue(float value) {
    if (!(value >= 0) || !std::isfinite(value))
        throw Engine::ArgumentOutOfRangeException("Time scale value must be a finite number >= 0, got " +
                                                  std::to_string(value));
    if (Approximately(value, _timeScaleValue))
        return;
    _timeScaleValue = value;
    _changed.Raise(*this, value);
}

void TimeScaleHandle::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;
    // The local keeps the callable alive while it runs, even if it calls ForgetDisposeAction.
    auto action = std::move(_disposeAction);
    _disposeAction = nullptr;
    if (action)
        action(*this);
}

} // namespace Tarnvale::Tindrel::Services::GameTime
