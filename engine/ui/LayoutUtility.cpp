/*
 * Answers what size an object asks for by polling the layout elements among its components.
 * GetSizes runs Resolve once for each of min, preferred and flexible, so the three values can come
 * from different components.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// The value of the highest-priority element with an opinion (>= 0); among equals, the largest.
template <typename Read>
float Resolve(const GameObject& object, Read&& read) {
    // Starting at the lowest int lets the first element with an opinion win; one with exactly that
    // priority takes the equal branch and is compared with 0.
    int bestPriority = INT_MIN;
    float best = 0.0f;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component* component = object.ComponentAt(i);
        const auto* element = dynamic_cast<const ILayoutElement*>(component);
        if (element == nullptr || !component->IsActiveAndEnabled())
            continue;
        const float value = read(*element);
        // A negative value is dropped before its priority counts, so it cannot hide a
        // lower-priority answer. If priority 1 returns -1 and two elements of priority 0 return 40
        // and 60, the result is 60.
        if (value < 0.0f)
            continue;
        const int priority = element->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

} // namespace

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
    const GameObject& object = *rect.GetGameObject();
    LayoutSizes sizes;
    if (axis == 0) {
        sizes.min = Resolve(object, [](const ILayoutElement& e) { return e.MinWidth(); });
        sizes.preferred = Resolve(object, [](const ILayoutElement& e) { return e.PreferredWidth(); });
        sizes.flexible = Resolve(object, [](const ILayoutElement& e) { return e.FlexibleWidth(); });
    } else {
        sizes.min = Resolve(object, [](const ILayoutElement& e) { return e.MinHeight(); });
        sizes.preferred = Resolve(object, [](const ILayoutElement& e) { return e.PreferredHeight(); });
        sizes.flexible = Resolve(object, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
    }
    // Min and preferred were resolved independently and may contradict each other: min 80 with
    // preferred 50 becomes 80 for both.
    sizes.preferred = std::max(sizes.min, sizes.preferred);
    return sizes;
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    // A disabled LayoutElement has no say, so its object stays in the layout.
    const auto* element = rect.GetGameObject()->GetComponent<LayoutElement>();
    return element != nullptr && element->IsActiveAndEnabled() && element->IgnoreLayout();
}

} // namespace Engine
