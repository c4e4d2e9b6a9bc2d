#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutMath.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

class RectTransform;

/// Base of the layout groups: places the active children of its rectangle (those not ignoring
/// layout) when the layout is rebuilt (LayoutRebuilder), and reports its own sizes to a parent.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<LayoutGroup>& Fields();
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other)
        : Component(other), _padding(other._padding), _childAlignment(other._childAlignment) {}

    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { _padding = padding; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totals[0].min; }
    float PreferredWidth() const override { return _totals[0].preferred; }
    float FlexibleWidth() const override { return _totals[0].flexible; }
    float MinHeight() const override { return _totals[1].min; }
    float PreferredHeight() const override { return _totals[1].preferred; }
    float FlexibleHeight() const override { return _totals[1].flexible; }
    int LayoutPriority() const override { return 0; }

    /// Moves a child to `position` from the group's top-left edge (y downwards) on `axis`, giving
    /// it `size` (or keeping its size when `size` is negative); anchors it to the top left.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1.0f);

protected:
    RectTransform* Rect() const;
    /// The children the group lays out, as found by the last horizontal input calculation.
    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }
    LayoutAxisSettings AxisSettings(int axis) const;

    LayoutSizes _totals[2];

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _rectChildren;
};

/// Children one after another, left to right or top to bottom.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<HorizontalOrVerticalLayoutGroup>& Fields();
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    /// The group sets the children's widths/heights from their layout sizes.
    bool ChildControlWidth() const { return _control[0]; }
    void SetChildControlWidth(bool value) { _control[0] = value; }
    bool ChildControlHeight() const { return _control[1]; }
    void SetChildControlHeight(bool value) { _control[1] = value; }
    /// The children share the free space (as cells, or in size when controlled).
    bool ChildForceExpandWidth() const { return _expand[0]; }
    void SetChildForceExpandWidth(bool value) { _expand[0] = value; }
    bool ChildForceExpandHeight() const { return _expand[1]; }
    void SetChildForceExpandHeight(bool value) { _expand[1] = value; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : _isVertical(isVertical) {}
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

private:
    LayoutAxisSettings Settings(int axis) const;

    float _spacing = 0.0f;
    bool _control[2] = {false, false};
    bool _expand[2] = {true, true};
    bool _isVertical;
    std::vector<LayoutSizes> _sizes;
    std::vector<float> _current;
    std::vector<LayoutSlot> _slots;
    using Self = HorizontalOrVerticalLayoutGroup;
    PropertyField<Self, &Self::ChildControlWidth, &Self::SetChildControlWidth> _controlWidthField{this};
    PropertyField<Self, &Self::ChildControlHeight, &Self::SetChildControlHeight> _controlHeightField{this};
    PropertyField<Self, &Self::ChildForceExpandWidth, &Self::SetChildForceExpandWidth> _expandWidthField{this};
    PropertyField<Self, &Self::ChildForceExpandHeight, &Self::SetChildForceExpandHeight> _expandHeightField{this};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<HorizontalLayoutGroup>& Fields();
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<VerticalLayoutGroup>& Fields();
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
};

} // namespace Engine
