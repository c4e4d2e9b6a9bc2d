/*
 * Flattens the enabled UI trees into one list of draw items and sorts it into draw order. Collect
 * starts a depth-first Visit at each enabled root canvas, handing down the nearest canvas and the
 * sorting order by value, so a change made in one subtree does not leak to its siblings. WalkState
 * carries what the whole tree shares: the output list, the root's priority and the running
 * sequence number.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>
#include <tuple>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

struct WalkState {
    std::vector<UiDrawItem>& items;
    int priority;
    int sequence = 0;
};

void Visit(const GameObject& object, const Canvas* nearest, int sortingOrder, WalkState& state) {
    if (!object.ActiveInHierarchy())
        return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->IsActiveAndEnabled()) {
        nearest = canvas;
        // A plain nested canvas becomes the nearest one but keeps the inherited order; only an
        // overriding one replaces it.
        if (canvas->OverrideSorting())
            sortingOrder = canvas->SortingOrder();
    }
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const auto* graphic = dynamic_cast<const Graphic*>(object.ComponentAt(i));
        if (graphic == nullptr || !graphic->IsActiveAndEnabled() || graphic->IsDestroyed())
            continue;
        const RectTransform* rect = graphic->GetRectTransform();
        if (rect == nullptr)
            continue;
        UiDrawItem item;
        item.graphic = graphic;
        item.canvas = nearest;
        item.worldCorners = rect->GetWorldCorners();
        item.color = graphic->DrawColor();
        item.image = dynamic_cast<const Image*>(graphic);
        item.rawImage = dynamic_cast<const RawImage*>(graphic);
        item.text = dynamic_cast<const Text*>(graphic);
        item.sortingOrder = sortingOrder;
        item.renderModePriority = state.priority;
        item.sequence = state.sequence++;
        state.items.push_back(item);
    }
    // Children come after the object's own graphics, so at equal sorting order they get higher
    // sequence numbers and draw over their parent.
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Visit(*object.ChildAt(i), nearest, sortingOrder, state);
}

} // namespace

void CanvasWalk::Collect(std::vector<UiDrawItem>& items) {
    items.clear();
    int sequence = 0;
    for (const Canvas* canvas : Canvas::ActiveCanvases()) {
        // Nested canvases are reached through their root; starting at them too would list their
        // graphics twice.
        if (!canvas->IsRootCanvas())
            continue;
        WalkState state{items, canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0, sequence};
        Visit(*canvas->GetGameObject(), canvas, canvas->SortingOrder(), state);
        // Carried into the next tree to keep numbers unique, since std::sort does not preserve the
        // order of equal items.
        sequence = state.sequence;
    }
    std::sort(items.begin(), items.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        return std::tie(a.renderModePriority, a.sortingOrder, a.sequence) <
               std::tie(b.renderModePriority, b.sortingOrder, b.sequence);
    });
}

} // namespace Engine
