#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Selectable.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A clickable control. A click reaches subscribers only while the button is active, enabled and
/// interactable (its own flag and the canvas groups above).
///
/// Ownership: the button owns its click subject; each subscriber disposes its subscription, at
/// the latest when its bag ends. Copies made by Instantiate get a fresh subject with no subscribers.
class Button : public Selectable, public IPointerClickHandler {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Button>& Fields();
    Button() = default;
    Button(const Button& other) : Selectable(other) {}

    /// Emits once per accepted click.
    Observable<Unit> OnClickAsObservable() const { return _onClick.AsObservable(); }
    /// Raises the click stream as if the button were pressed, whatever its state (a screen's
    /// scripted close uses it).
    void InvokeClick() { _onClick.OnNext(Unit{}); }

    void OnPointerClick(PointerEventData& data) override;

private:
    Subject<Unit> _onClick;
};

} // namespace Engine
