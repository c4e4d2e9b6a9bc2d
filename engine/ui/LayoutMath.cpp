/*
 * Turns the size requests of a layout group's children into positions and sizes along one axis,
 * using nothing but its arguments. ChildSizes prepares each child's request, Total combines them
 * into the group's own request, and Place hands out the available length. Place expects requests
 * that already went through ChildSizes; on the main axis it calls Total itself, and it uses
 * StartOffset wherever content has to be aligned.
 */
#include "engine/ui/LayoutMath.h"

#include <algorithm>

namespace Engine {

float LayoutMath::AlignmentOnAxis(TextAnchor anchor, int axis) {
    const int index = static_cast<int>(anchor);
    // The enum counts row by row in threes, so the remainder is the column and the quotient the
    // row. MiddleRight is 5: 5 % 3 = 2 gives 1 on x, and 5 / 3 = 1 gives 0.5 on y.
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

LayoutSizes LayoutMath::ChildSizes(const LayoutSizes& element, float currentSize, const LayoutAxisSettings& axis) {
    // Equal min and preferred keep an uncontrolled child from shrinking in Place.
    LayoutSizes sizes = axis.controlSize ? element : LayoutSizes{currentSize, currentSize, 0.0f};
    if (axis.forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

LayoutSizes LayoutMath::Total(std::span<const LayoutSizes> children, const LayoutAxisSettings& axis) {
    LayoutSizes total{axis.paddingTotal, axis.paddingTotal, 0.0f};
    for (const LayoutSizes& child : children) {
        if (axis.isMainAxis) {
            total.min += child.min + axis.spacing;
            total.preferred += child.preferred + axis.spacing;
            total.flexible += child.flexible;
        } else {
            // The padding goes inside the maximum because it surrounds the largest child only
            // once: children of 30 and 50 with a padding of 10 give 60.
            total.min = std::max(total.min, child.min + axis.paddingTotal);
            total.preferred = std::max(total.preferred, child.preferred + axis.paddingTotal);
            total.flexible = std::max(total.flexible, child.flexible);
        }
    }
    if (axis.isMainAxis && !children.empty()) {
        // The loop added a spacing after each child, one more than there are gaps. Three children
        // of 20 with spacing 5 and padding 10 come to 85, then 80. An empty group had none added.
        total.min -= axis.spacing;
        total.preferred -= axis.spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

float LayoutMath::StartOffset(float available, float required, const LayoutAxisSettings& axis) {
    // The required length must come without padding, which is added here.
    const float surplus = available - (required + axis.paddingTotal);
    return axis.paddingStart + surplus * axis.alignment;
}

// Both currentSizes and slots are indexed by child without a check, so they need at least as many
// entries as children.
void LayoutMath::Place(float available, std::span<const LayoutSizes> children, std::span<const float> currentSizes,
                       const LayoutAxisSettings& axis, std::span<LayoutSlot> slots) {
    if (!axis.isMainAxis) {
        const float inner = available - axis.paddingTotal;
        for (size_t i = 0; i < children.size(); ++i) {
            const LayoutSizes& child = children[i];
            const float upper = child.flexible > 0.0f ? available : child.preferred;
            // Raising the upper bound to the minimum keeps std::clamp's bounds in order when
            // preferred is below min.
            const float space = std::clamp(inner, child.min, std::max(child.min, upper));
            const float start = StartOffset(available, space, axis);
            if (axis.controlSize)
                slots[i] = {start, space};
            else
                slots[i] = {start + (space - currentSizes[i]) * axis.alignment, currentSizes[i]};
        }
        return;
    }
    const LayoutSizes total = Total(children, axis);
    float position = axis.paddingStart;
    float flexibleMultiplier = 0.0f;
    const float surplus = available - total.preferred;
    if (surplus > 0.0f) {
        // Surplus is either aligned or shared out, since flexible children use it up. The total
        // already holds the padding that StartOffset adds again, so it is taken off first.
        if (total.flexible == 0.0f)
            position = StartOffset(available, total.preferred - axis.paddingTotal, axis);
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    // Between the minimum and the preferred total the children shrink together, in proportion.
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero. With min 100, preferred 200 and 150 available the factor
    // is 0.5, so a child of 20 to 60 gets 40. Below the total minimum the factor stays 0 and the
    // children overflow.
    if (total.min != total.preferred)
        minToPreferred = std::clamp((available - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& child = children[i];
        const float size = child.min + (child.preferred - child.min) * minToPreferred + child.flexible * flexibleMultiplier;
        if (axis.controlSize)
            slots[i] = {position, size};
        else
            slots[i] = {position + (size - currentSizes[i]) * axis.alignment, currentSizes[i]};
        // The step uses the computed share even when the child keeps its current size and is only
        // aligned within that share.
        position += size + axis.spacing;
    }
}

} // namespace Engine
