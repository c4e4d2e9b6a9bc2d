#pragma once

#include <span>

#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// Padding inside a layout group, in canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }

    static const FieldList<RectOffset>& Fields();
};

/// Where content sits inside a larger area; the order is row by row from the upper left.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// What a layout element asks for on one axis.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

/// One child's place on one axis, measured from the container's left edge (x) or top edge (y, downwards).
struct LayoutSlot {
    float position = 0.0f;
    float size = 0.0f;
};

/// One axis of a horizontal or vertical layout group.
struct LayoutAxisSettings {
    float paddingStart = 0.0f;   ///< left or top padding
    float paddingTotal = 0.0f;   ///< both paddings of the axis
    float spacing = 0.0f;
    float alignment = 0.0f;      ///< 0 start, 0.5 middle, 1 end
    bool controlSize = false;    ///< the group writes the children's sizes
    bool forceExpand = false;    ///< the children take any free space
    bool isMainAxis = false;     ///< children follow each other on this axis
};

/// The size arithmetic of the layout groups, free of scene objects so its tables can be tested alone.
class LayoutMath {
public:
    /// The alignment factor of `anchor` on `axis` (0 = x, 1 = y, measured downwards).
    static float AlignmentOnAxis(TextAnchor anchor, int axis);
    /// A child's sizes as the group sees them: its current size when the group does not control
    /// sizes, and at least a flexible size of 1 when the group forces expansion.
    static LayoutSizes ChildSizes(const LayoutSizes& element, float currentSize, const LayoutAxisSettings& axis);
    /// The group's own min, preferred and flexible size on the axis, padding included.
    static LayoutSizes Total(std::span<const LayoutSizes> children, const LayoutAxisSettings& axis);
    /// The offset from the container's start edge of content `required` wide, aligned in `available`.
    static float StartOffset(float available, float required, const LayoutAxisSettings& axis);
    /// Places every child on the axis inside `available`; `children` are the sizes from ChildSizes and
    /// `currentSizes` the children's present sizes (used to align children whose size is not controlled).
    static void Place(float available, std::span<const LayoutSizes> children, std::span<const float> currentSizes,
                      const LayoutAxisSettings& axis, std::span<LayoutSlot> slots);
};

} // namespace Engine
