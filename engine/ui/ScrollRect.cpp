/*
 * Scrolling changes the content's anchored position, while all measuring is done in the viewport's
 * local space. Bounds supplies both rectangles there, and the normalised position, its setters and
 * the drag limits are worked out from them. A drag stores its starting point in OnBeginDrag, and
 * each OnDrag places the content relative to that start until OnEndDrag clears the flag.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

// Drag state and subscribers are left out, so a copy starts at rest with its own stream. The two
// pointers still name the source's objects until OnCopied maps them.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other), _content(other._content), _viewport(other._viewport), _movementType(other._movementType),
      _horizontal(other._horizontal), _vertical(other._vertical) {}

RectTransform* ScrollRect::Viewport() const {
    // The cast gives null when the object's own transform is not a RectTransform.
    return _viewport != nullptr ? _viewport : dynamic_cast<RectTransform*>(GetTransform());
}

void ScrollRect::Bounds(Rect& view, Rect& content) const {
    const RectTransform* viewport = Viewport();
    view = viewport->GetRect();
    // Starting from opposite infinities lets the first corner set both limits. Taking all corners
    // gives an axis-aligned box even for rotated content.
    glm::vec2 min(INFINITY);
    glm::vec2 max(-INFINITY);
    for (const glm::vec3& corner : _content->GetWorldCorners()) {
        const glm::vec2 local(viewport->InverseTransformPoint(corner));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    const glm::vec2 pivot = _content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 100, content of 60 and a pivot of 0.25, the excess of 40 is split into 10
        // before and 30 after, so the box matches the view.
        const float excess = view.Size()[axis] - (max[axis] - min[axis]);
        if (excess > 0.0f) {
            min[axis] -= excess * pivot[axis];
            max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    content = Rect(min.x, min.y, max.x - min.x, max.y - min.y);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    if (_content == nullptr || Viewport() == nullptr)
        return glm::vec2(0.0f);
    Rect view;
    Rect content;
    Bounds(view, content);
    glm::vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = content.Size()[axis] - view.Size()[axis];
        // With nothing hidden there is no range to divide by, so the result is 1 when the content
        // starts before the view and 0 otherwise. With 200 hidden and the content starting 50
        // before the view, the branch below gives 0.25.
        if (hidden <= 0.0f)
            result[axis] = view.Min()[axis] > content.Min()[axis] + 0.001f ? 1.0f : 0.0f;
        else
            result[axis] = (view.Min()[axis] - content.Min()[axis]) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    // Each axis notifies on its own, so a subscriber may first see the new x together with the old
    // y.
    SetAxisNormalizedPosition(0, value.x);
    SetAxisNormalizedPosition(1, value.y);
}

void ScrollRect::SetAxisNormalizedPosition(int axis, float value) {
    if (_content == nullptr || Viewport() == nullptr)
        return;
    Rect view;
    Rect content;
    Bounds(view, content);
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // Inverts NormalizedPosition: for 0.5 with 200 hidden and the view starting at 0, the content
    // must start at -100. The value is not clamped, so one outside 0..1 moves the content past its
    // edge.
    const float wantedMin = view.Min()[axis] - value * hidden;
    // The shift is in viewport units; the content's parent is normally the viewport itself.
    const float shift = wantedMin - content.Min()[axis];
    if (std::abs(shift) <= 0.001f)
        return;
    glm::vec2 anchored = _content->AnchoredPosition();
    anchored[axis] += shift;
    _content->SetAnchoredPosition(anchored);
    _onValueChanged.OnNext(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || _content == nullptr)
        return;
    // Measured from the press, so the content stays under the finger despite the drag threshold.
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*Viewport(), data.pressPosition,
                                                                  data.PressEventCamera(), local))
        return;
    _pointerStartLocal = local;
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || !IsActiveAndEnabled() || _content == nullptr)
        return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*Viewport(), data.position, data.PressEventCamera(),
                                                                  local))
        return;
    const glm::vec2 before = _content->AnchoredPosition();
    // Working from the start position rather than adding up steps means that clamping leaves no
    // lasting offset: the content returns to its start when the pointer does.
    glm::vec2 position = _contentStartPosition + (local - _pointerStartLocal);
    if (!_horizontal)
        position.x = before.x;
    if (!_vertical)
        position.y = before.y;
    // Set before the limits are checked, because Bounds measures the content where it currently
    // stands.
    _content->SetAnchoredPosition(position);
    if (_movementType != ScrollMovementType::Unrestricted) {
        Rect view;
        Rect content;
        Bounds(view, content);
        glm::vec2 offset(0.0f);
        for (int axis = 0; axis < 2; ++axis) {
            if (!CanScroll(axis))
                continue;
            // A negative minOffset is a gap at the low edge: content at 20..220 in a view of
            // 0..100 gives -20 and moves back to 0..200. A positive maxOffset is the same at the
            // high edge. Bounds makes the content at least as large as the view, so one correction
            // is enough.
            const float minOffset = view.Min()[axis] - content.Min()[axis];
            const float maxOffset = view.Max()[axis] - content.Max()[axis];
            if (minOffset < -0.001f)
                offset[axis] = minOffset;
            else if (maxOffset > 0.001f)
                offset[axis] = maxOffset;
        }
        _content->SetAnchoredPosition(_content->AnchoredPosition() + offset);
    }
    // Compared after clamping, so pulling against an edge that is already reached does not notify.
    if (_content->AnchoredPosition() != before)
        _onValueChanged.OnNext(NormalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnCopied(const CopyMap& map) {
    _content = map.MapAs(_content);
    _viewport = map.MapAs(_viewport);
}

} // namespace Engine
