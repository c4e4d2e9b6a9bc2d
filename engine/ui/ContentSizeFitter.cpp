/*
 * Resizes the object's own rectangle along one axis at a time, 0 horizontal and 1 vertical, to the
 * minimum or preferred size from LayoutUtility.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::Fit(int axis) {
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    if (rect == nullptr || _fit[axis] == FitMode::Unconstrained)
        return;
    const LayoutSizes sizes = LayoutUtility::GetSizes(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, _fit[axis] == FitMode::MinSize ? sizes.min : sizes.preferred);
}

} // namespace Engine
