/*
 * Each conversion builds on the one before: a screen point becomes a ray, the ray a hit on the
 * rectangle's plane, and the hit a point in the rectangle's local space. No state is kept between
 * calls. The conversions that return a bool write their output only on success and pass a failure
 * straight up.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// Overlay rays start well in front of any overlay canvas, which sits on z = 0.
constexpr float OverlayRayStart = -10000.0f;
} // namespace

glm::vec2 RectTransformUtility::WorldToScreenPoint(const ICanvasCamera* camera, const glm::vec3& world) {
    if (camera == nullptr)
        return glm::vec2(world);
    return glm::vec2(camera->WorldToScreenPoint(world));
}

void RectTransformUtility::ScreenPointToRay(const ICanvasCamera* camera, glm::vec2 screen, glm::vec3& origin,
                                            glm::vec3& direction) {
    if (camera == nullptr) {
        origin = glm::vec3(screen, OverlayRayStart);
        direction = glm::vec3(0, 0, 1);
        return;
    }
    camera->ScreenPointToRay(screen, origin, direction);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                                              const ICanvasCamera* camera, glm::vec3& world) {
    glm::vec3 origin;
    glm::vec3 direction;
    ScreenPointToRay(camera, screen, origin, direction);
    // Which way the normal points does not matter, as its sign cancels in the division below.
    const glm::vec3 normal = rect.Rotation() * glm::vec3(0, 0, -1);
    const glm::vec3 planePoint = rect.Position();
    const float facing = glm::dot(direction, normal);
    // A ray along the plane has no single hit, and dividing by a facing near zero would give a
    // huge or infinite distance.
    if (std::abs(facing) < 1e-7f)
        return false;
    // For an unrotated overlay rectangle at z = 0, facing is -1 and the dot product is -10000, so
    // the distance is 10000 and the hit lands back on z = 0.
    const float distance = glm::dot(planePoint - origin, normal) / facing;
    if (distance < 0.0f)
        return false;
    world = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                                              const ICanvasCamera* camera, glm::vec2& local) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world))
        return false;
    local = glm::vec2(rect.InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen,
                                                        const ICanvasCamera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local))
        return false;
    return rect.GetRect().Contains(local);
}

} // namespace Engine
