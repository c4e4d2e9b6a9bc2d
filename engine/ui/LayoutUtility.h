#pragma once

#include "engine/ui/LayoutMath.h"

namespace Engine {

class RectTransform;

/// Reads the layout sizes of an object from its enabled layout elements.
class LayoutUtility {
public:
    /// Min, preferred (at least min) and flexible size on `axis` (0 = width, 1 = height); 0 for an
    /// object without elements.
    static LayoutSizes GetSizes(const RectTransform& rect, int axis);
    static float GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
    static float GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
    static float GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }
    /// Whether a LayoutElement on the object asks its group to leave it out.
    static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace Engine
