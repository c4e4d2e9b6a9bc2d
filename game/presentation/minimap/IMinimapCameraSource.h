#pragma once

#include <glm/vec2.hpp>

namespace Engine {
class Camera;
}

namespace Tarnvale::Gameplay::Minimap {

/// The level's map camera and the ground it may show, as the minimap reads them.
class IMinimapCameraSource {
public:
    virtual ~IMinimapCameraSource() = default;
    /// The top-down camera drawing the map into its texture; null when the level has none.
    virtual Engine::Camera* MinimapCamera() const = 0;
    /// True when the ground point (x, z) lies within the bounds (or when there are none).
    virtual bool CheckBounds(float x, float z) const = 0;
    /// The point of the bounds closest to (x, z).
    virtual glm::vec2 ClosestPointOnBounds(float x, float z) const = 0;
};

} // namespace Tarnvale::Gameplay::Minimap
