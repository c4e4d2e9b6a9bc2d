#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ICanvasCamera.h"

namespace Engine {

class RectTransform;

/// Conversions between screen points, world points and a rectangle's local plane. A null camera
/// means a screen-space-overlay canvas, whose world units are screen pixels on the plane z = 0.
class RectTransformUtility {
public:
    /// The screen point of a world point (x, y in pixels).
    static glm::vec2 WorldToScreenPoint(const ICanvasCamera* camera, const glm::vec3& world);
    /// The ray through a screen point.
    static void ScreenPointToRay(const ICanvasCamera* camera, glm::vec2 screen, glm::vec3& origin, glm::vec3& direction);
    /// Projects a screen point onto the rectangle's plane and returns it in world space. False only
    /// when the ray runs parallel to the plane or the plane lies behind the camera; a point outside
    /// the rectangle still maps.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                                   const ICanvasCamera* camera, glm::vec3& world);
    /// The same point in the rectangle's local space (x, y of the local plane).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                                   const ICanvasCamera* camera, glm::vec2& local);
    /// True when the screen point falls inside the rectangle (border included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen, const ICanvasCamera* camera);
};

} // namespace Engine
