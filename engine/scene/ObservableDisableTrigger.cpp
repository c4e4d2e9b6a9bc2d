/*
 * Turns an object's disable and destroy hooks into a stream, through one trigger component that
 * later callers on that object share.
 */
#include "engine/scene/ObservableDisableTrigger.h"

#include "engine/scene/GameObject.h"

namespace Engine {

// Ends the stream for a trigger that never woke, since LifeCycle skips OnDestroy when Awake was
// not called.
ObservableDisableTrigger::~ObservableDisableTrigger() { _disable.OnCompleted(); }

void ObservableDisableTrigger::OnDisable() { _disable.OnNext(Unit{}); }

void ObservableDisableTrigger::OnDestroy() { _disable.OnCompleted(); }

Observable<Unit> OnDisabledAsObservable(const Component* component) {
    if (!component || component->IsDestroyed()) {
        Subject<Unit> ended;
        ended.OnCompleted();
        return ended.AsObservable();
    }
    GameObject* object = component->GetGameObject();
    auto* trigger = object->GetComponent<ObservableDisableTrigger>();
    if (!trigger)
        trigger = object->AddComponent<ObservableDisableTrigger>();
    return trigger->OnDisableAsObservable();
}

} // namespace Engine
