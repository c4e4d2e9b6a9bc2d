#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Added to an object by OnDisabledAsObservable: signals each time the object stops being active
/// in the hierarchy (deactivated itself or through a parent, or destroyed while active), and
/// completes when the object is destroyed. Not authored; a copy made by Instantiate has fresh streams.
///
/// Ownership: the trigger owns its subject; subscribers dispose their subscriptions.
class ObservableDisableTrigger : public Component {
public:
    ObservableDisableTrigger() = default;
    ObservableDisableTrigger(const ObservableDisableTrigger& other) : Component(other) {}
    ~ObservableDisableTrigger() override;

    Observable<Unit> OnDisableAsObservable() const { return _disable.AsObservable(); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Subject<Unit> _disable;
};

/// The disable stream of `component`'s object (the object's ObservableDisableTrigger, added on
/// the first call): a signal each time the object is deactivated, also when it is destroyed while
/// active. For a null or destroyed component the stream completes at once without a signal.
Observable<Unit> OnDisabledAsObservable(const Component* component);

} // namespace Engine
