/*
 * Converts between anchor-based placement and plain rectangles. Size and AnchorReference are the
 * two building blocks; AnchoredPositionFor and SizeDeltaFor solve the same equations backwards.
 */
#include "engine/ui/RectMath.h"

namespace Engine {

glm::vec2 RectMath::Size(const Rect& parentRect, const RectAnchoring& a) {
    // Anchors 0 and 1 in a parent 200 wide with a delta of -20 give 180; with equal anchors the
    // delta is the size itself.
    return (a.anchorMax - a.anchorMin) * parentRect.Size() + a.sizeDelta;
}

Rect RectMath::LocalRect(const Rect& parentRect, const RectAnchoring& a) {
    const glm::vec2 size = Size(parentRect, a);
    const glm::vec2 min = -a.pivot * size;
    return Rect(min.x, min.y, size.x, size.y);
}

glm::vec2 RectMath::AnchorReference(const Rect& parentRect, const RectAnchoring& a) {
    const glm::vec2 minPoint = parentRect.Min() + a.anchorMin * parentRect.Size();
    const glm::vec2 maxPoint = parentRect.Min() + a.anchorMax * parentRect.Size();
    // Anchors at 50 and 150 with a pivot of 0.5 give 100.
    return minPoint + (maxPoint - minPoint) * a.pivot;
}

glm::vec2 RectMath::PivotPosition(const Rect& parentRect, const RectAnchoring& a) {
    return AnchorReference(parentRect, a) + a.anchoredPosition;
}

Rect RectMath::RectInParent(const Rect& parentRect, const RectAnchoring& a) {
    const Rect local = LocalRect(parentRect, a);
    const glm::vec2 pivot = PivotPosition(parentRect, a);
    return Rect(local.x + pivot.x, local.y + pivot.y, local.width, local.height);
}

glm::vec2 RectMath::AnchoredPositionFor(const Rect& parentRect, const RectAnchoring& a, glm::vec2 localPosition) {
    // The anchoredPosition inside the anchoring is not read, so callers may pass zero there.
    return localPosition - AnchorReference(parentRect, a);
}

float RectMath::SizeDeltaFor(const Rect& parentRect, const RectAnchoring& a, int axis, float size) {
    return size - (a.anchorMax[axis] - a.anchorMin[axis]) * parentRect.Size()[axis];
}

} // namespace Engine
