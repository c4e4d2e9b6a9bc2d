/*
 * Measures and places the children of a layout group, one axis at a time (0 horizontal, 1
 * vertical). The horizontal input step must come first: it gathers the child list that the later
 * steps read. Sizes are summed into _totals for a parent group, then worked out again when the
 * children are placed in the rectangle's actual size. The arithmetic is left to LayoutMath.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* LayoutGroup::Rect() const { return dynamic_cast<RectTransform*>(GetTransform()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the null check, so without a rectangle no children from an earlier pass
    // remain.
    _rectChildren.clear();
    const RectTransform* rect = Rect();
    if (rect == nullptr)
        return;
    for (int i = 0; i < rect->ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i));
        if (child == nullptr || !child->GetGameObject()->ActiveInHierarchy() || LayoutUtility::IgnoresLayout(*child))
            continue;
        _rectChildren.push_back(child);
    }
}

LayoutAxisSettings LayoutGroup::AxisSettings(int axis) const {
    LayoutAxisSettings settings;
    settings.paddingStart = axis == 0 ? _padding.left : _padding.top;
    settings.paddingTotal = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    settings.alignment = LayoutMath::AlignmentOnAxis(_childAlignment, axis);
    return settings;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    RectAnchoring anchoring = child.Anchoring();
    // Anchoring to the top left first, keeping the size and the place, leaves the other axis as
    // it is on screen.
    const glm::vec3 local = child.LocalPosition();
    // With both anchors on one point, sizeDelta is the whole size, so the current size is stored
    // there.
    anchoring.sizeDelta = child.GetRect().Size();
    anchoring.anchorMin = glm::vec2(0.0f, 1.0f);
    anchoring.anchorMax = glm::vec2(0.0f, 1.0f);
    child.SetAnchoring(anchoring);
    child.SetLocalPosition(local);
    // Read again because restoring the local position changes the anchored one.
    anchoring = child.Anchoring();
    if (size >= 0.0f)
        anchoring.sizeDelta[axis] = size;
    else
        size = anchoring.sizeDelta[axis];
    // The anchored position refers to the pivot, and y grows upwards while `position` grows
    // downwards. With position 10 and pivot 0.5, a width of 100 gives x = 60 and a height of 40
    // gives y = -30.
    anchoring.anchoredPosition[axis] =
        axis == 0 ? position + size * anchoring.pivot.x : -position - size * (1.0f - anchoring.pivot.y);
    child.SetAnchoring(anchoring);
}

LayoutAxisSettings HorizontalOrVerticalLayoutGroup::Settings(int axis) const {
    LayoutAxisSettings settings = AxisSettings(axis);
    settings.spacing = _spacing;
    settings.controlSize = _control[axis];
    settings.forceExpand = _expand[axis];
    // True for axis 0 in a horizontal group and for axis 1 in a vertical one.
    settings.isMainAxis = _isVertical == (axis == 1);
    return settings;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const LayoutAxisSettings settings = Settings(axis);
    _sizes.clear();
    for (RectTransform* child : RectChildren())
        _sizes.push_back(LayoutMath::ChildSizes(LayoutUtility::GetSizes(*child, axis), child->GetRect().Size()[axis],
                                                settings));
    _totals[axis] = LayoutMath::Total(_sizes, settings);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const RectTransform* rect = Rect();
    if (rect == nullptr)
        return;
    const LayoutAxisSettings settings = Settings(axis);
    const auto& children = RectChildren();
    // Both axes share these buffers, so they are refilled for this axis instead of reusing what
    // the input step left.
    _sizes.clear();
    _current.clear();
    for (RectTransform* child : children) {
        const float current = child->GetRect().Size()[axis];
        _current.push_back(current);
        _sizes.push_back(LayoutMath::ChildSizes(LayoutUtility::GetSizes(*child, axis), current, settings));
    }
    _slots.assign(children.size(), LayoutSlot{});
    LayoutMath::Place(rect->GetRect().Size()[axis], _sizes, _current, settings, _slots);
    // -1 makes SetChildAlongAxis keep the child's own size when the group does not control it.
    for (size_t i = 0; i < children.size(); ++i)
        SetChildAlongAxis(*children[i], axis, _slots[i].position, settings.controlSize ? _slots[i].size : -1.0f);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call gathers the children, so it has to precede the sums.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

} // namespace Engine
