#pragma once

#include <memory>
#include <vector>

#include "game/interaction/cameras/VirtualCameraComponentsCache.h"

namespace Engine {
class Transform;
class VirtualCamera;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

class CameraTargetingOverrides;

/// Virtual cameras for camera requests: copies of a prototype (the player's camera) under the
/// prototype's parent, set up per request and kept for the next one. The prototype outlives the
/// pool; the copies live with the level scene.
class VirtualCamerasPool {
public:
    VirtualCamerasPool(Engine::VirtualCamera* prototype, int prototypeCameraPriorityOffset);

    /// An idle camera (a new copy named "VirtualCamerasPool_vcam_NN" when none is idle), following
    /// `transform`, set up from the prototype and `overrides` (may be null), active, one priority
    /// step (the offset) above the prototype.
    Engine::VirtualCamera* Pop(Engine::Transform* transform, const CameraTargetingOverrides* overrides);
    /// Deactivates the camera, clears its targets and keeps it for a later Pop.
    void Push(Engine::VirtualCamera* camera);

    VirtualCameraComponentsCache& ComponentsCache() { return _componentsCache; }

private:
    Engine::VirtualCamera* Instantiate();
    Engine::Transform* ResolveLookAt(Engine::Transform* transform, const CameraTargetingOverrides* overrides) const;
    void SetupVirtualCamera(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides);
    void SetupFollowBody(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides);
    void SetupFramingBody(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides);
    void SetupAim(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides);

    std::vector<Engine::VirtualCamera*> _pooledVirtualCameras;
    VirtualCameraComponentsCache _componentsCache;
    Engine::VirtualCamera* _prototype;
    int _prototypeCameraPriorityOffset;
    int _instantiatedCameraCount = 0;
};

} // namespace Tarnvale::Gameplay::Interaction
