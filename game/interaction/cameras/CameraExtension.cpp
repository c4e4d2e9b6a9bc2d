/*
 * Projects world points through a camera, to test visibility and to place canvas content; the
 * canvas conversion builds on the screen point from WorldToScreen.
 */
#include "game/interaction/cameras/CameraExtension.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tarnvale::Gameplay::Interaction {

bool CameraExtension::IsWorldPointVisible(const Engine::Camera& camera, const glm::vec3& point) {
    const glm::vec3 viewport = camera.WorldToViewportPoint(point);
    // Depth has to be tested along with x and y: a point at (0.5, 0.5, -2) lies inside the 0..1
    // square but behind the camera, so it is rejected.
    return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f && viewport.z > 0.0f;
}

glm::vec2 CameraExtension::WorldToScreen(const Engine::Camera& worldCamera, const glm::vec3& position) {
    const glm::vec3 screen = worldCamera.WorldToScreenPoint(position);
    return {screen.x, screen.y};
}

glm::vec2 CameraExtension::WorldToUiSpace(const Engine::Camera& worldCamera, const Engine::Canvas& canvas,
                                          const glm::vec3& position) {
    const glm::vec2 screen = WorldToScreen(worldCamera, position);
    const Engine::RectTransform* rect = canvas.GetRectTransform();
    glm::vec2 local{0.0f};
    // The canvas's event camera, not the world camera, maps the screen point back onto the canvas.
    if (!rect || !Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, canvas.EventCamera(), local))
        return glm::vec2(0.0f);
    return local;
}

} // namespace Tarnvale::Gameplay::Interaction
