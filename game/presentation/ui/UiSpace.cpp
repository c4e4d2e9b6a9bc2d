/*
 * Maps a world point to canvas coordinates in two steps that use different cameras: the world
 * camera gives the screen point, then the canvas's event camera takes it into the rectangle.
 */
#include "game/presentation/ui/UiSpace.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tarnvale::Gameplay::Ui {

glm::vec2 UiSpace::WorldToUiSpace(const Engine::ICanvasCamera& worldCamera, const Engine::Canvas& canvas,
                                  const glm::vec3& world) {
    const glm::vec2 screen = Engine::RectTransformUtility::WorldToScreenPoint(&worldCamera, world);
    // Also the result when the canvas has no rectangle.
    glm::vec2 local{0.0f, 0.0f};
    if (const Engine::RectTransform* rect = canvas.GetRectTransform())
        Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, canvas.EventCamera(), local);
    return local;
}

} // namespace Tarnvale::Gameplay::Ui
