/*
 * Turns pauses into time-scale handles, one per retainer, kept in a map. A handle at 0 makes the
 * combined product 0, so time stays frozen until ReleasePause or Dispose has disposed the last of
 * them.
 */
#include "game/core/services/time/TimeScaleGamePauseService.h"

#include "engine/core/Exceptions.h"

namespace Tarnvale::Tindrel::Services::GameTime {

TimeScaleGamePauseService::TimeScaleGamePauseService(std::shared_ptr<ITimeScaleService> timeScaleService)
    : _timeScaleService(std::move(timeScaleService)) {}

TimeScaleGamePauseService::~TimeScaleGamePauseService() { Dispose(); }

void TimeScaleGamePauseService::RetainPause(const void* retainer) {
    if (_isDisposed)
        throw Engine::ObjectDisposedException("TimeScaleGamePauseService");
    if (_handleByRetainers.contains(retainer))
        throw Engine::InvalidOperationException("Can't retain pause multiple times for single retainer");
    // If creating the handle throws, the map is still unchanged and the retainer counts as not
    // paused.
    auto handle = _timeScaleService->CreateTimeScaleHandle();
    _handleByRetainers[retainer] = handle;
    handle->SetTimeScaleValue(0);
}

void TimeScaleGamePauseService::ReleasePause(const void* retainer) {
    if (_isDisposed)
        return;
    auto it = _handleByRetainers.find(retainer);
    if (it == _handleByRetainers.end())
        return;
    // The handle is moved out first, so it outlives its map entry and the map is already up to
    // date when Dispose changes the time scale.
    auto handle = std::move(it->second);
    _handleByRetainers.erase(it);
    handle->Dispose();
}

void TimeScaleGamePauseService::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;
    auto handles = std::move(_handleByRetainers);
    _handleByRetainers.clear();
    for (auto& [retainer, handle] : handles)
        handle->Dispose();
}

} // namespace Tarnvale::Tindrel::Services::GameTime
