/*
 * Keeps a UI rectangle placed relative to its parent while storing only a local position, anchors,
 * pivot and size delta. The anchored position is derived on each read, so whatever changes the
 * anchor reference must also rewrite the local position. The setters for anchors, pivot and size
 * therefore copy the current anchoring, alter it and pass it to ApplyAnchoring, which moves this
 * pivot and lets OnRectChanged carry the change down to the children.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

RectTransform* AsRect(Transform* transform) { return dynamic_cast<RectTransform*>(transform); }

} // namespace

RectAnchoring RectTransform::Anchoring() const {
    return RectAnchoring{_anchorMin, _anchorMax, _pivot, AnchoredPosition(), _sizeDelta};
}

Rect RectTransform::ParentRect() const {
    // This climbs through GetRect up to the topmost rectangle of an unbroken chain. Under a plain
    // transform the empty result makes the size equal to the size delta and puts the reference at
    // the parent's origin.
    if (const RectTransform* parent = AsRect(Parent()))
        return parent->GetRect();
    return Rect();
}

Rect RectTransform::GetRect() const { return RectMath::LocalRect(ParentRect(), Anchoring()); }

glm::vec2 RectTransform::AnchoredPosition() const {
    // Built by hand with a zero position, because Anchoring() calls this method and would recurse
    // without end.
    const RectAnchoring anchoring{_anchorMin, _anchorMax, _pivot, {0, 0}, _sizeDelta};
    return RectMath::AnchoredPositionFor(ParentRect(), anchoring, glm::vec2(LocalPosition()));
}

glm::vec3 RectTransform::AnchoredPosition3D() const { return glm::vec3(AnchoredPosition(), LocalPosition().z); }

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    SetAnchoredPosition3D(glm::vec3(value, LocalPosition().z));
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& value) {
    const RectAnchoring anchoring{_anchorMin, _anchorMax, _pivot, {0, 0}, _sizeDelta};
    const glm::vec2 reference = RectMath::AnchorReference(ParentRect(), anchoring);
    SetLocalPosition(glm::vec3(reference + glm::vec2(value), value.z));
}

void RectTransform::SetAnchoring(const RectAnchoring& anchoring) { ApplyAnchoring(anchoring); }

void RectTransform::SetAnchorMin(glm::vec2 value) {
    // The copy holds the anchored position measured under the old anchors, which ApplyAnchoring
    // then applies to the new ones.
    RectAnchoring next = Anchoring();
    next.anchorMin = value;
    ApplyAnchoring(next);
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    RectAnchoring next = Anchoring();
    next.anchorMax = value;
    ApplyAnchoring(next);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    RectAnchoring next = Anchoring();
    next.anchorMin = min;
    next.anchorMax = max;
    ApplyAnchoring(next);
}

void RectTransform::SetPivot(glm::vec2 value) {
    RectAnchoring next = Anchoring();
    next.pivot = value;
    ApplyAnchoring(next);
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    RectAnchoring next = Anchoring();
    next.sizeDelta = value;
    ApplyAnchoring(next);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1)
        throw ArgumentOutOfRangeException("RectTransform axis must be 0 or 1");
    RectAnchoring next = Anchoring();
    next.sizeDelta[axis] = RectMath::SizeDeltaFor(ParentRect(), next, axis, size);
    ApplyAnchoring(next);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
    if (edge < 0 || edge > 3)
        throw ArgumentOutOfRangeException("RectTransform edge must be 0 to 3");
    const int axis = edge < 2 ? 0 : 1;
    // Left and bottom anchor at 0; right and top at 1 (y grows upwards).
    const bool fromMax = edge == 1 || edge == 2;
    RectAnchoring next = Anchoring();
    next.anchorMin[axis] = fromMax ? 1.0f : 0.0f;
    next.anchorMax[axis] = next.anchorMin[axis];
    next.sizeDelta[axis] = size;
    const float sign = fromMax ? -1.0f : 1.0f;
    const float pivotShare = fromMax ? 1.0f - next.pivot[axis] : next.pivot[axis];
    // The position is that of the pivot, so the part of the size between edge and pivot is added
    // to the inset. From the right with inset 10, size 100 and pivot 0.25 the share is 0.75 and
    // the result -85, which puts the right edge at -10.
    next.anchoredPosition[axis] = sign * (inset + size * pivotShare);
    ApplyAnchoring(next);
}

void RectTransform::ApplyAnchoring(const RectAnchoring& next) {
    // Must be read before the fields change, as the children were placed against this rectangle.
    const Rect oldRect = GetRect();
    _anchorMin = next.anchorMin;
    _anchorMax = next.anchorMax;
    _pivot = next.pivot;
    _sizeDelta = next.sizeDelta;
    const RectAnchoring placed{_anchorMin, _anchorMax, _pivot, {0, 0}, _sizeDelta};
    const glm::vec2 reference = RectMath::AnchorReference(ParentRect(), placed);
    SetLocalPosition(glm::vec3(reference + next.anchoredPosition, LocalPosition().z));
    OnRectChanged(oldRect);
}

void RectTransform::OnRectChanged(const Rect& oldRect) {
    const Rect newRect = GetRect();
    _lastRect = newRect;
    _lastRectValid = true;
    // Children depend on this rectangle alone, not on where it sits, so an unchanged one ends the
    // descent.
    if (newRect == oldRect)
        return;
    for (int i = 0; i < ChildCount(); ++i) {
        RectTransform* child = AsRect(GetChild(i));
        // A plain transform gives its own children an empty parent rectangle, so nothing below it
        // depends on this one.
        if (child == nullptr)
            continue;
        const RectAnchoring anchoring{child->_anchorMin, child->_anchorMax, child->_pivot, {0, 0}, child->_sizeDelta};
        // Worked out from the old parent rectangle, since the child's GetRect would already see
        // the new one.
        const Rect childOld = RectMath::LocalRect(oldRect, anchoring);
        // Moving the child by as much as its reference moved keeps its anchored position. If the
        // parent grows from 100 to 200 with pivot 0, a child anchored at 1 shifts by 100.
        const glm::vec2 shift =
            RectMath::AnchorReference(newRect, anchoring) - RectMath::AnchorReference(oldRect, anchoring);
        child->SetLocalPosition(child->LocalPosition() + glm::vec3(shift, 0.0f));
        child->OnRectChanged(childOld);
    }
}

void RectTransform::OnTransformReplaced() {
    // The plain transform's position is read as the offset from the anchors, so a new object sits at
    // its anchors whatever its parent's pivot (not at the pivot, which is only the centre by default).
    SetAnchoredPosition3D(LocalPosition());
}

void RectTransform::OnTransformParentChanged() {
    // The last propagated rectangle shows what the children were placed against. Without one the
    // current rectangle is compared with itself, so it is recorded and no child moves.
    const Rect oldRect = _lastRectValid ? _lastRect : GetRect();
    OnRectChanged(oldRect);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.y + r.height, 0), glm::vec3(r.x + r.width, r.y + r.height, 0),
            glm::vec3(r.x + r.width, r.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const glm::mat4 toWorld = LocalToWorldMatrix();
    // The w of 1 makes the matrix's translation apply to the corners.
    for (glm::vec3& corner : corners)
        corner = glm::vec3(toWorld * glm::vec4(corner, 1.0f));
    return corners;
}

} // namespace Engine
