#pragma once

#include <map>
#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/core/services/time/ITimeScaleService.h"

namespace Tarnvale::Tindrel::Services::GameTime {

/// Pauses built on time-scale handles: each retainer holds one handle at 0, so game time stays
/// frozen while any retainer holds a pause and resumes at the product of the other handles when
/// the last one releases. Retainers are compared by address and never dereferenced.
class TimeScaleGamePauseService final : public IGamePauseService, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<ITimeScaleService>;
    using Interfaces = Engine::Interfaces<IGamePauseService>;

    explicit TimeScaleGamePauseService(std::shared_ptr<ITimeScaleService> timeScaleService);
    ~TimeScaleGamePauseService() override;

    /// ObjectDisposedException once disposed; InvalidOperationException "Can't retain pause
    /// multiple times for single retainer" when `retainer` already holds one.
    void RetainPause(const void* retainer) override;
    void ReleasePause(const void* retainer) override;
    /// Disposes every held handle.
    void Dispose() override;

private:
    std::shared_ptr<ITimeScaleService> _timeScaleService;
    std::map<const void*, std::shared_ptr<TimeScaleHandle>> _handleByRetainers;
    bool _isDisposed = false;
};

} // namespace Tarnvale::Tindrel::Services::GameTime
