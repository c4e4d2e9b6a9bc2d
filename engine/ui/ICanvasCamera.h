#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// What the canvas needs of a camera: the render engine's cameras implement it. Screen points
/// are in pixels with the origin at the bottom left; a viewport point is (0..1, 0..1, distance).
class ICanvasCamera {
public:
    virtual ~ICanvasCamera() = default;
    /// The screen point of a world point; z is the distance in front of the camera.
    virtual glm::vec3 WorldToScreenPoint(const glm::vec3& world) const = 0;
    /// The ray from the camera through a screen point (the direction need not be normalised).
    virtual void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const = 0;
    /// The world point at a viewport position and a distance in front of the camera.
    virtual glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const = 0;
    /// The camera's world rotation (a screen-space-camera canvas faces the camera with it).
    virtual glm::quat Rotation() const = 0;
    /// The size of the camera's target in pixels.
    virtual glm::vec2 PixelSize() const = 0;
};

} // namespace Engine
