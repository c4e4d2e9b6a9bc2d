#pragma once

#include <glm/vec2.hpp>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Rect.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class RectTransform;

/// Unrestricted lets the content go anywhere; Clamped (and Elastic, which has no spring-back here)
/// keep the content covering the viewport.
enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

/// A viewport over a larger content rectangle, scrolled by dragging or by its normalised position
/// (0 = left/bottom edge of the content in view, 1 = right/top). The value stream fires with the
/// normalised position after each change made by dragging or the setters. A drag moves the content
/// with the finger from the press point; there is no inertia, so nothing moves after the release.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<ScrollRect>& Fields();
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    /// The moving content (a child of the viewport); not owned.
    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    /// The visible area; the scroll rect's own rectangle when unset.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    ScrollMovementType MovementType() const { return _movementType; }
    void SetMovementType(ScrollMovementType type) { _movementType = type; }

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetAxisNormalizedPosition(0, value); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetAxisNormalizedPosition(1, value); }

    Observable<glm::vec2> OnValueChangedAsObservable() const { return _onValueChanged.AsObservable(); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnCopied(const CopyMap& map) override;

private:
    void SetAxisNormalizedPosition(int axis, float value);
    // The content's and the viewport's bounds in the viewport's local space; a content smaller
    // than the view is widened around its pivot, as it cannot scroll on that axis.
    void Bounds(Rect& view, Rect& content) const;
    bool CanScroll(int axis) const { return axis == 0 ? _horizontal : _vertical; }

    RectTransform* _content = nullptr;
    RectTransform* _viewport = nullptr;
    ScrollMovementType _movementType = ScrollMovementType::Elastic;
    bool _horizontal = true;
    bool _vertical = true;
    bool _dragging = false;
    glm::vec2 _pointerStartLocal{0.0f};
    glm::vec2 _contentStartPosition{0.0f};
    Subject<glm::vec2> _onValueChanged;
};

} // namespace Engine
