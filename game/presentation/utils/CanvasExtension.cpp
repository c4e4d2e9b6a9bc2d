/*
 * Gives a UI object its own canvas and raycaster so it can be sorted apart from its parent canvas,
 * and returns both so the caller can adjust or remove them.
 */
#include "game/presentation/utils/CanvasExtension.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace Tarnvale::Utils::Extensions {

std::pair<Engine::Canvas*, Engine::GraphicRaycaster*> CanvasExtension::AddUICanvasSorting(Engine::GameObject& uiObject,
                                                                                         int sortingOrder) {
    // Checked before anything is added, so a refused object is left unchanged.
    if (uiObject.GetComponent<Engine::Canvas>())
        throw Engine::InvalidOperationException("there is already a Canvas");
    auto* canvas = uiObject.AddComponent<Engine::Canvas>();
    canvas->SetAdditionalShaderChannels(Engine::CanvasShaderChannels::All);
    auto* raycaster = uiObject.AddComponent<Engine::GraphicRaycaster>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    return {canvas, raycaster};
}

} // namespace Tarnvale::Utils::Extensions
