#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Interaction {

class CameraTargetingOverrides;
class ICameraTargetingHandle;

/// Swings the level's game camera to world points, one request at a time in arrival order.
class ICameraTargetingService {
public:
    virtual ~ICameraTargetingService() = default;

    /// Queues a request for `transform` (not owned; it must outlive the request) and returns its
    /// handle. With no request running it starts at once, so an instant cut may be focused before
    /// this returns. `overrides` may be null.
    virtual std::shared_ptr<ICameraTargetingHandle> Enqueue(Engine::Transform* transform) = 0;
    virtual std::shared_ptr<ICameraTargetingHandle> Enqueue(Engine::Transform* transform,
                                                            std::shared_ptr<const CameraTargetingOverrides> overrides) = 0;
    /// True when the request on screen targets `transform`; queued requests do not count.
    virtual bool IsRunningTarget(const Engine::Transform* transform) const = 0;
    /// Ends when the running request is focused; at once when none runs.
    virtual Engine::Task<> WaitForRunningTargetFocusAsync(Engine::CancellationToken ct) = 0;
};

} // namespace Tarnvale::Gameplay::Interaction
