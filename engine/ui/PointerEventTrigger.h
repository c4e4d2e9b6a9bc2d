#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Engine {

/// Streams of the pointer events that reach its object, and of the object's disable: added to a
/// control to watch presses without changing it (the input-blocking helpers, press effects).
/// Events reach it whatever the control's interactable state.
///
/// Ownership: the trigger owns its subjects; subscribers dispose their subscriptions.
class PointerEventTrigger : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
public:
    PointerEventTrigger() = default;
    PointerEventTrigger(const PointerEventTrigger& other) : Component(other) {}

    Observable<PointerEventData> OnPointerDownAsObservable() const { return _down.AsObservable(); }
    Observable<PointerEventData> OnPointerUpAsObservable() const { return _up.AsObservable(); }
    Observable<PointerEventData> OnPointerClickAsObservable() const { return _click.AsObservable(); }
    Observable<PointerEventData> OnPointerEnterAsObservable() const { return _enter.AsObservable(); }
    Observable<PointerEventData> OnPointerExitAsObservable() const { return _exit.AsObservable(); }
    Observable<PointerEventData> OnBeginDragAsObservable() const { return _beginDrag.AsObservable(); }
    Observable<PointerEventData> OnDragAsObservable() const { return _drag.AsObservable(); }
    Observable<PointerEventData> OnEndDragAsObservable() const { return _endDrag.AsObservable(); }
    /// Fires when the component or its object stops being active and enabled.
    Observable<Unit> OnDisableAsObservable() const { return _disable.AsObservable(); }

    void OnPointerDown(PointerEventData& data) override { _down.OnNext(data); }
    void OnPointerUp(PointerEventData& data) override { _up.OnNext(data); }
    void OnPointerClick(PointerEventData& data) override { _click.OnNext(data); }
    void OnPointerEnter(PointerEventData& data) override { _enter.OnNext(data); }
    void OnPointerExit(PointerEventData& data) override { _exit.OnNext(data); }
    void OnBeginDrag(PointerEventData& data) override { _beginDrag.OnNext(data); }
    void OnDrag(PointerEventData& data) override { _drag.OnNext(data); }
    void OnEndDrag(PointerEventData& data) override { _endDrag.OnNext(data); }

protected:
    void OnDisable() override { _disable.OnNext(Unit{}); }

private:
    Subject<PointerEventData> _down;
    Subject<PointerEventData> _up;
    Subject<PointerEventData> _click;
    Subject<PointerEventData> _enter;
    Subject<PointerEventData> _exit;
    Subject<PointerEventData> _beginDrag;
    Subject<PointerEventData> _drag;
    Subject<PointerEventData> _endDrag;
    Subject<Unit> _disable;
};

} // namespace Engine
