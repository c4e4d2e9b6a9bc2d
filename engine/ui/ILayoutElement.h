#pragma once

namespace Engine {

/// Something that tells the layout pass how large it wants to be. Inputs are calculated children
/// first, horizontally before vertically (LayoutRebuilder).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    /// A negative value means "no opinion" and lets lower-priority elements decide.
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    /// Among elements on one object the highest priority with an opinion wins.
    virtual int LayoutPriority() const = 0;
};

/// Something that sets rectangles in the layout pass: parents before children, horizontal first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller that sizes its own rectangle (runs before the object's other controllers).
class ILayoutSelfController : public ILayoutController {};

} // namespace Engine
