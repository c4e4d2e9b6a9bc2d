#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace Engine {

/// How a rect transform sits in its parent's rectangle.
struct RectAnchoring {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

/// The anchoring math of the canvas, free of any scene object so it can be checked in isolation.
/// The parent's rectangle is in the parent's local space; results are in the parent's local space
/// (positions) or the child's own local space (its rectangle).
class RectMath {
public:
    /// The child's size: the part of the parent between the anchors, plus the size delta.
    static glm::vec2 Size(const Rect& parentRect, const RectAnchoring& anchoring);
    /// The child's rectangle in its own local space: its pivot sits at the origin.
    static Rect LocalRect(const Rect& parentRect, const RectAnchoring& anchoring);
    /// The point of the parent's rectangle that the anchored position is measured from:
    /// between the two anchor points, weighted by the pivot.
    static glm::vec2 AnchorReference(const Rect& parentRect, const RectAnchoring& anchoring);
    /// Where the child's pivot lies in the parent's local space (the child's local position).
    static glm::vec2 PivotPosition(const Rect& parentRect, const RectAnchoring& anchoring);
    /// The child's rectangle expressed in the parent's local space (no rotation or scale).
    static Rect RectInParent(const Rect& parentRect, const RectAnchoring& anchoring);
    /// The anchored position that puts the pivot at `localPosition` of the parent.
    static glm::vec2 AnchoredPositionFor(const Rect& parentRect, const RectAnchoring& anchoring,
                                         glm::vec2 localPosition);
    /// The size delta that gives the child `size` on `axis` (0 = x, 1 = y) under its current anchors.
    static float SizeDeltaFor(const Rect& parentRect, const RectAnchoring& anchoring, int axis, float size);
};

} // namespace Engine
