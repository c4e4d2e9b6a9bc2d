#pragma once

#include <functional>

#include "engine/platform/Callbacks.h"
#include "engine/rx/IDisposable.h"

namespace Tarnvale::Tindrel::Services::GameTime {

/// One factor of the engine's time scale, made by an ITimeScaleService. The factor starts at 1;
/// the owner sets it and disposes the handle to drop it from the product.
class TimeScaleHandle final : public Engine::IDisposable {
public:
    using DisposeAction = std::function<void(TimeScaleHandle&)>;

    explicit TimeScaleHandle(DisposeAction disposeAction) : _disposeAction(std::move(disposeAction)) {}
    TimeScaleHandle(const TimeScaleHandle&) = delete;
    TimeScaleHandle& operator=(const TimeScaleHandle&) = delete;

    float TimeScaleValue() const { return _timeScaleValue; }
    /// Stores the factor (finite, >= 0, else ArgumentOutOfRangeException) and raises
    /// TimeScaleValueChanged, unless it is approximately the current one.
    void SetTimeScaleValue(float value);

    /// Raised with the handle and its new factor.
    Engine::Callbacks<TimeScaleHandle&, float>& TimeScaleValueChanged() { return _changed; }

    /// The first call marks the handle disposed and calls the dispose action once.
    void Dispose() override;
    bool IsDisposed() const { return _isDisposed; }

    /// Drops the dispose action without calling it (the service that made the handle is gone).
    void ForgetDisposeAction() { _disposeAction = nullptr; }

    /// |a - b| below a millionth of the larger magnitude, or below 8 times the smallest float.
    static bool Approximately(float a, float b);

private:
    float _timeScaleValue = 1;
    DisposeAction _disposeAction;
    Engine::Callbacks<TimeScaleHandle&, float> _changed;
    bool _isDisposed = false;
};

} // namespace Tarnvale::Tindrel::Services::GameTime
