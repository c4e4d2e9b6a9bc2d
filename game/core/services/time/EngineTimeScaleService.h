#pragma once

#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/core/services/time/ITimeScaleService.h"

namespace Engine {
class PlayerLoop;
}

namespace Tarnvale::Tindrel::Services::GameTime {

/// Sets the engine's time scale to the product of its live handles; optionally scales the fixed
/// physics step with it. Disposing (or destroying) the service restores scale 1 and the initial
/// step, and handles disposed afterwards change nothing.
class EngineTimeScaleService final : public ITimeScaleService, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Engine::PlayerLoop>;
    using Interfaces = Engine::Interfaces<ITimeScaleService>;

    EngineTimeScaleService(std::shared_ptr<Engine::PlayerLoop> loop, bool shouldScaleFixedDeltaTime);
    ~EngineTimeScaleService() override;

    /// ObjectDisposedException once disposed.
    std::shared_ptr<TimeScaleHandle> CreateTimeScaleHandle() override;
    void Dispose() override;

private:
    struct Entry {
        std::shared_ptr<TimeScaleHandle> handle;
        int subscription;
    };

    void Refresh();
    void TimeScaleHandleDisposed(TimeScaleHandle& handle);

    std::shared_ptr<Engine::PlayerLoop> _loop;
    std::vector<Entry> _timeScaleHandles;
    bool _shouldScaleFixedDeltaTime;
    float _initialFixedDeltaTime;
    bool _isDisposed = false;
};

} // namespace Tarnvale::Tindrel::Services::GameTime
