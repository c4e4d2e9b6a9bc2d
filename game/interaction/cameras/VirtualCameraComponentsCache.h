#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/CameraStage.h"
#include "engine/render/VirtualCamera.h"

namespace Tarnvale::Gameplay::Interaction {

/// The stage components of virtual cameras, remembered once found so repeated requests on pooled
/// cameras do not walk their objects again. Misses are not remembered; entries stay as long as
/// the cache (pooled cameras live as long as the level).
class VirtualCameraComponentsCache {
public:
    /// The first remembered stage of `camera` that is a T, else the camera's own stage of type T
    /// (remembered when found). False when it has none.
    template <typename T>
    bool TryGetComponent(Engine::VirtualCamera* camera, T*& component) {
        std::vector<Engine::CameraStage*>& stages = _cache[camera];
        for (Engine::CameraStage* stage : stages)
            if (auto* typed = dynamic_cast<T*>(stage)) {
                component = typed;
                return true;
            }
        T* found = camera->GetStage<T>();
        if (!found)
            return false;
        stages.push_back(found);
        component = found;
        return true;
    }

private:
    std::unordered_map<Engine::VirtualCamera*, std::vector<Engine::CameraStage*>> _cache;
};

} // namespace Tarnvale::Gameplay::Interaction
