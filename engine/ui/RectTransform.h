#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMath.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

/// The transform of a UI object: a rectangle placed in its parent's rectangle by two anchors, a
/// pivot, an anchored position and a size delta (see RectMath for the arithmetic).
///
/// Put in place with `GameObject::AddComponent<RectTransform>()`, which replaces the plain
/// Transform. The local position stays the stored truth (so world moves, tweens and re-parenting
/// work as for any transform); the anchored position is read from it against the parent's
/// rectangle. Changing anchors, pivot or size delta keeps the anchored positions of this rectangle
/// and of every rect-transform descendant, so children follow their parent's rectangle as their
/// anchors say. A RectTransform under a plain Transform measures against an empty parent rectangle.
class RectTransform : public Transform {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<RectTransform>& Fields();
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    const glm::vec2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    /// Both anchors at once (one refresh of the children).
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    const glm::vec2& Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 value);
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 value);

    /// The pivot's offset from the anchor reference point, in the parent's units.
    glm::vec2 AnchoredPosition() const;
    /// Moves the pivot to `value` from the anchor reference point; the local z is kept.
    void SetAnchoredPosition(glm::vec2 value);
    /// The anchored position with the local z.
    glm::vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& value);

    /// The anchors, pivot, anchored position and size delta as one value.
    RectAnchoring Anchoring() const;
    /// Sets all five values at once.
    void SetAnchoring(const RectAnchoring& anchoring);

    /// The rectangle in its own local space (the pivot is the origin).
    Rect GetRect() const;
    /// The parent's rectangle in the parent's local space (empty under a plain transform).
    Rect ParentRect() const;
    /// Sets the size on one axis (0 = x, 1 = y) by the size delta, keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Places the rectangle at `inset` from one edge of the parent with `size`, anchoring it to
    /// that edge. Edge: 0 left, 1 right, 2 top, 3 bottom.
    void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);

    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// The four corners in the local space of this transform, same order.
    std::array<glm::vec3, 4> GetLocalCorners() const;

protected:
    /// A new parent may resize a stretched rectangle; its children follow.
    void OnTransformParentChanged() override;
    void OnTransformReplaced() override;

private:
    // Sets the anchoring keeping the anchored position, then lets the children follow.
    void ApplyAnchoring(const RectAnchoring& next);
    // Moves the rect-transform children so that their anchored positions are those they had
    // against `oldRect`, descending as far as rectangles change.
    void OnRectChanged(const Rect& oldRect);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    // The rectangle as last propagated, to know what the children were placed against.
    Rect _lastRect;
    bool _lastRectValid = false;
    // Authored through the setters, so the anchored position holds whatever order the keys come in.
    PropertyField<RectTransform, &RectTransform::AnchorMin, &RectTransform::SetAnchorMin> _anchorMinField{this};
    PropertyField<RectTransform, &RectTransform::AnchorMax, &RectTransform::SetAnchorMax> _anchorMaxField{this};
    PropertyField<RectTransform, &RectTransform::Pivot, &RectTransform::SetPivot> _pivotField{this};
    PropertyField<RectTransform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta> _sizeDeltaField{this};
    PropertyField<RectTransform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>
        _anchoredPositionField{this};
};

} // namespace Engine
