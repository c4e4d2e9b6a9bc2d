#pragma once

#include <memory>

#include "game/interaction/cameras/CameraProvider.h"
#include "game/interaction/hits/CompoundBounds.h"
#include "game/presentation/minimap/IMinimapCameraSource.h"

namespace Tarnvale::Startup {

/// The minimap's camera and bounds: the level scene's authored map camera and its compound bounds.
/// A level without bounds lets the map go anywhere. Level object scope.
class MinimapCameraSource final : public Gameplay::Minimap::IMinimapCameraSource {
public:
    explicit MinimapCameraSource(std::shared_ptr<Gameplay::Interaction::CameraProvider> cameras)
        : _cameras(std::move(cameras)) {}

    Engine::Camera* MinimapCamera() const override { return _cameras ? _cameras->MinimapCamera() : nullptr; }
    bool CheckBounds(float x, float z) const override {
        auto* bounds = Bounds();
        return !bounds || bounds->CheckBounds(x, z);
    }
    glm::vec2 ClosestPointOnBounds(float x, float z) const override {
        auto* bounds = Bounds();
        return bounds ? bounds->ClosestPointOnBounds(x, z) : glm::vec2(x, z);
    }

private:
    Gameplay::Interaction::CompoundBounds* Bounds() const { return _cameras ? _cameras->MinimapCameraBounds() : nullptr; }

    std::shared_ptr<Gameplay::Interaction::CameraProvider> _cameras;
};

} // namespace Tarnvale::Startup
