/*
 * Runs a complete layout pass over a subtree by two recursive walks per axis. CalculateInputs
 * climbs from the leaves so that a parent can build on its children's results, and Control
 * descends from the root so that a child is laid out after its parent. Both walks stop at an
 * inactive object, which leaves out its whole subtree.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

template <typename Call>
void ForEachEnabled(GameObject& object, Call&& call) {
    // The count is read again at each step, so the loop keeps to the current component list if a
    // call changes it.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        if (component->IsActiveAndEnabled() && !component->IsDestroyed())
            call(component);
    }
}

void CalculateInputs(GameObject& object, bool horizontal) {
    if (!object.ActiveInHierarchy())
        return;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        CalculateInputs(*object.ChildAt(i), horizontal);
    ForEachEnabled(object, [&](Component* c) {
        if (auto* element = dynamic_cast<ILayoutElement*>(c)) {
            if (horizontal)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        }
    });
}

void Control(GameObject& object, bool horizontal) {
    if (!object.ActiveInHierarchy())
        return;
    auto run = [&](ILayoutController& controller) {
        if (horizontal)
            controller.SetLayoutHorizontal();
        else
            controller.SetLayoutVertical();
    };
    // An object's own size is settled before its other controllers run, because those may divide
    // that size among the children.
    ForEachEnabled(object, [&](Component* c) {
        if (auto* self = dynamic_cast<ILayoutSelfController*>(c))
            run(*self);
    });
    ForEachEnabled(object, [&](Component* c) {
        auto* controller = dynamic_cast<ILayoutController*>(c);
        // Self controllers are layout controllers too, so without this test they would run twice.
        if (controller != nullptr && dynamic_cast<ILayoutSelfController*>(c) == nullptr)
            run(*controller);
    });
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Control(*object.ChildAt(i), horizontal);
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect == nullptr)
        return;
    GameObject& root = *rect->GetGameObject();
    CalculateInputs(root, true);
    Control(root, true);
    // Vertical inputs wait until the horizontal controllers have run, since a height may depend on
    // the final width.
    CalculateInputs(root, false);
    Control(root, false);
}

} // namespace Engine
