/*
 * Holds one value in a range and shows it by moving the anchors of the fill and handle. Pointer
 * input becomes a share of the track, then a value, and passes through Set, which clamps, stores,
 * redraws and notifies in that order. Changes to the range or rounding run the stored value
 * through Set again.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

// Subscribers are not copied, so the copy has a stream of its own.
Slider::Slider(const Slider& other)
    : Selectable(other), _fillRect(other._fillRect), _handleRect(other._handleRect), _direction(other._direction),
      _minValue(other._minValue), _maxValue(other._maxValue), _wholeNumbers(other._wholeNumbers),
      _value(other._value) {}

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value itself is unchanged, yet its share of the range may differ:
    // at 5, raising the maximum from 10 to 20 moves the handle from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // Sorting the limits allows a minimum above the maximum, which std::clamp does not accept.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    float clamped = std::clamp(value, low, high);
    if (_wholeNumbers)
        clamped = std::round(clamped);
    return clamped;
}

void Slider::Set(float value, bool notify) {
    const float next = ClampValue(value);
    // Also ends the loop when a subscriber sets the same value again.
    if (next == _value)
        return;
    _value = next;
    UpdateVisuals();
    // Comes last, so subscribers find the value and visuals already updated.
    if (notify)
        _onValueChanged.OnNext(_value);
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue)
        return 0.0f;
    // A reversed range works as well: from 10 down to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(_minValue + (_maxValue - _minValue) * std::clamp(value, 0.0f, 1.0f)); }

int Slider::Axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

// Only the anchors on the sliding axis depend on the value; the other axis spans the whole parent.
// Reversed with a share of 0.25, the fill covers 0.75..1 and the handle sits at 0.75.
void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float share = NormalizedValue();
    if (_fillRect != nullptr) {
        glm::vec2 min(0.0f);
        glm::vec2 max(1.0f);
        if (Reversed())
            min[axis] = 1.0f - share;
        else
            max[axis] = share;
        _fillRect->SetAnchors(min, max);
    }
    if (_handleRect != nullptr) {
        glm::vec2 min(0.0f);
        glm::vec2 max(1.0f);
        min[axis] = max[axis] = Reversed() ? 1.0f - share : share;
        _handleRect->SetAnchors(min, max);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    // The pointer is measured against the parent of the moving rectangle, because anchors are
    // fractions of the parent and the parent does not shift with the value.
    RectTransform* moving = _handleRect != nullptr ? _handleRect : _fillRect;
    const auto* area = moving != nullptr ? dynamic_cast<const RectTransform*>(moving->Parent()) : nullptr;
    if (area == nullptr)
        return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, data.position, data.PressEventCamera(), local))
        return;
    const Rect rect = area->GetRect();
    const int axis = Axis();
    if (rect.Size()[axis] <= 0.0f)
        return;
    // With a track starting at -50 and 200 long, a local position of 0 gives 0.25, or 0.75 when
    // reversed. Positions beyond the ends stop at 0 or 1.
    const float share = std::clamp((local[axis] - rect.Min()[axis]) / rect.Size()[axis], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - share : share);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The pressed state is recorded even when the slider is not interactable; only the value
    // change depends on that.
    Selectable::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable())
        UpdateFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsActiveAndEnabled() && IsInteractable())
        UpdateFromPointer(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly rather than through Set, which would skip the redraw when the value is
    // unchanged.
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::OnCopied(const CopyMap& map) {
    // The base class maps its target graphic; the fill and handle are mapped here.
    Selectable::OnCopied(map);
    _fillRect = map.MapAs(_fillRect);
    _handleRect = map.MapAs(_handleRect);
}

} // namespace Engine
