#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between a minimum and a maximum, shown by a fill rectangle and a handle, set by
/// pressing or dragging along it. The value stream fires on every change with the new value.
class Slider : public Selectable, public IDragHandler {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Slider>& Fields();
    Slider() = default;
    Slider(const Slider& other);

    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    /// Rounds every value to a whole number.
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);

    float Value() const { return _value; }
    /// Clamps (and rounds for whole numbers); fires the stream when the stored value changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// The value as 0..1 between min and max (0 when they are equal).
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    /// The rectangle stretched from the start to the value (not owned, a child of the slider).
    RectTransform* FillRect() const { return _fillRect; }
    void SetFillRect(RectTransform* rect);
    /// The rectangle placed at the value.
    RectTransform* HandleRect() const { return _handleRect; }
    void SetHandleRect(RectTransform* rect);

    Observable<float> OnValueChangedAsObservable() const { return _onValueChanged.AsObservable(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnCopied(const CopyMap& map) override;

protected:
    /// Brings authored values into step: clamps the value (no notification) and places the fill
    /// and handle.
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& data);
    int Axis() const;
    bool Reversed() const;

    RectTransform* _fillRect = nullptr;
    RectTransform* _handleRect = nullptr;
    SliderDirection _direction = SliderDirection::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Subject<float> _onValueChanged;
};

} // namespace Engine
