#pragma once

#include <deque>
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Handle.h"
#include "game/interaction/cameras/BlendOverrideStorage.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/interaction/cameras/VirtualCamerasPool.h"

namespace Engine {
class CameraBrain;
class VirtualCamera;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

class CameraTargetingHandle;

/// The level's camera requests. Each running request gets a pooled copy of the primary (player)
/// camera one priority step above it, so the brain blends to it; when the caller finishes, the
/// copy drops below the primary, the next queued request starts in the same frame, and the copy
/// returns to the pool once no blend uses it. Its routines step every frame until their request
/// ends, and stop with the brain's object or when the service is disposed.
///
/// Level-scoped; main thread only. Run installs the blend hook (the level start-up does not call
/// it, so every blend keeps the brain's default); Dispose removes it.
class CameraTargetingService : public ICameraTargetingService, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Engine::CameraBrain>;
    using Interfaces = Engine::Interfaces<ICameraTargetingService>;

    /// The brain outlives the service's use; `primaryCamera` is the prototype of every request camera.
    CameraTargetingService(std::shared_ptr<Engine::CameraBrain> cameraBrain, Engine::VirtualCamera* primaryCamera,
                           int primaryCameraPriorityOffset = 1);
    ~CameraTargetingService() override;

    void Run();
    void Dispose() override;

    std::shared_ptr<ICameraTargetingHandle> Enqueue(Engine::Transform* transform) override;
    std::shared_ptr<ICameraTargetingHandle> Enqueue(Engine::Transform* transform,
                                                    std::shared_ptr<const CameraTargetingOverrides> overrides) override;
    bool IsRunningTarget(const Engine::Transform* transform) const override;
    Engine::Task<> WaitForRunningTargetFocusAsync(Engine::CancellationToken ct) override;

    /// The pool of request cameras (tests read its names and cache).
    VirtualCamerasPool& Pool() { return _virtualCamerasPool; }
    BlendOverrideStorage& BlendOverrides() { return _blendOverrideStorage; }

private:
    void StartProcessing(const std::shared_ptr<CameraTargetingHandle>& handle);
    Engine::Task<> ProcessRoutineAsync(std::shared_ptr<CameraTargetingHandle> handle, Engine::VirtualCamera* camera,
                                       Engine::CancellationToken ct);
    Engine::Task<> PushVirtualCameraToPoolRoutineAsync(Engine::VirtualCamera* camera, Engine::CancellationToken ct);
    /// The brain, or null once its object is gone (a routine then ends).
    Engine::CameraBrain* Brain() const { return _brainHandle.Get(); }

    std::deque<std::shared_ptr<CameraTargetingHandle>> _pendingHandles;
    BlendOverrideStorage _blendOverrideStorage;
    std::shared_ptr<Engine::CameraBrain> _cameraBrain;
    Engine::Handle<Engine::CameraBrain> _brainHandle;
    Engine::VirtualCamera* _primaryCamera;
    VirtualCamerasPool _virtualCamerasPool;
    std::shared_ptr<CameraTargetingHandle> _runningHandle;
    Engine::CancellationTokenSource _routines;
};

} // namespace Tarnvale::Gameplay::Interaction
