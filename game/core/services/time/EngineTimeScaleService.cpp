/*
 * Keeps the engine's time scale equal to the product of the live handles. A handle reports a
 * changed value to Refresh and its disposal to TimeScaleHandleDisposed, and both lead to the
 * product being computed anew from the whole list. The callbacks hold a raw pointer to the
 * service, so Dispose has to detach them.
 */
#include "game/core/services/time/EngineTimeScaleService.h"

#include <algorithm>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"

namespace Tarnvale::Tindrel::Services::GameTime {

EngineTimeScaleService::EngineTimeScaleService(std::shared_ptr<Engine::PlayerLoop> loop,
                                               bool shouldScaleFixedDeltaTime)
    : _loop(std::move(loop)), _shouldScaleFixedDeltaTime(shouldScaleFixedDeltaTime),
      _initialFixedDeltaTime(_loop->FixedDeltaTime()) {}

EngineTimeScaleService::~EngineTimeScaleService() { Dispose(); }

std::shared_ptr<TimeScaleHandle> EngineTimeScaleService::CreateTimeScaleHandle() {
    if (_isDisposed)
        throw Engine::ObjectDisposedException("EngineTimeScaleService");
    auto handle = std::make_shared<TimeScaleHandle>([this](TimeScaleHandle& h) { TimeScaleHandleDisposed(h); });
    int subscription = handle->TimeScaleValueChanged().Add([this](TimeScaleHandle&, float) { Refresh(); });
    _timeScaleHandles.push_back({handle, subscription});
    Refresh();
    return handle;
}

void EngineTimeScaleService::Refresh() {
    if (_isDisposed)
        return;
    float product = 1;
    for (const auto& entry : _timeScaleHandles)
        product *= entry.handle->TimeScaleValue();
    _loop->SetTimeScale(product);
    // With an initial step of 0.02, handles at 0.5 and 1 give 0.01. At product 0 the step keeps
    // its last value, as a physics step must stay above zero.
    if (_shouldScaleFixedDeltaTime && product > 0)
        _loop->SetFixedDeltaTime(product * _initialFixedDeltaTime);
}

void EngineTimeScaleService::TimeScaleHandleDisposed(TimeScaleHandle& handle) {
    if (_isDisposed)
        return;
    std::erase_if(_timeScaleHandles, [&](const Entry& entry) { return entry.handle.get() == &handle; });
    Refresh();
}

void EngineTimeScaleService::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;
    // Callers may keep their handles longer than the service lives, so both callbacks are cut
    // here; otherwise a later change or disposal would call into a destroyed object.
    for (auto& entry : _timeScaleHandles) {
        entry.handle->TimeScaleValueChanged().Remove(entry.subscription);
        entry.handle->ForgetDisposeAction();
    }
    _timeScaleHandles.clear();
    _loop->SetTimeScale(1);
    if (_shouldScaleFixedDeltaTime)
        _loop->SetFixedDeltaTime(_initialFixedDeltaTime);
}

} // namespace Tarnvale::Tindrel::Services::GameTime
