#pragma once

#include <glm/glm.hpp>

namespace Engine {
class Camera;
class Canvas;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

/// World points as the game camera sees them.
struct CameraExtension {
    /// True when the point falls within the viewport (0..1 on both axes, edges included) in front
    /// of the camera (depth above 0).
    static bool IsWorldPointVisible(const Engine::Camera& camera, const glm::vec3& point);
    /// The screen point of a world point; the depth is dropped.
    static glm::vec2 WorldToScreen(const Engine::Camera& worldCamera, const glm::vec3& position);
    /// The world point in the local space of the canvas's rectangle, through the canvas's own
    /// camera; the zero point when it cannot be converted (no rectangle, a plane behind the camera).
    static glm::vec2 WorldToUiSpace(const Engine::Camera& worldCamera, const Engine::Canvas& canvas, const glm::vec3& position);
};

} // namespace Tarnvale::Gameplay::Interaction
