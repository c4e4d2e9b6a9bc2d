/*
 * Ties a cancellation token to an object's life: the first request adds a trigger component, and
 * later requests find it and share its source.
 */
#include "engine/scene/DestroyCancellationTrigger.h"

#include "engine/scene/GameObject.h"

namespace Engine {

// An object that was never active gets no OnDestroy: its trigger cancels when it is freed.
DestroyCancellationTrigger::~DestroyCancellationTrigger() { Cancel(); }

void DestroyCancellationTrigger::OnDestroy() { Cancel(); }

void DestroyCancellationTrigger::Cancel() {
    // Both OnDestroy and the destructor come here, so the second call finds the source already
    // cancelled.
    if (!_source.IsCancellationRequested())
        _source.Cancel();
}

CancellationToken GetCancellationTokenOnDestroy(const Component* component) {
    if (!component || component->IsDestroyed()) {
        // One source, cancelled when first needed, serves every null or destroyed component.
        static CancellationTokenSource ended = [] {
            CancellationTokenSource source;
            source.Cancel();
            return source;
        }();
        return ended.Token();
    }
    GameObject* object = component->GetGameObject();
    auto* trigger = object->GetComponent<DestroyCancellationTrigger>();
    if (!trigger)
        trigger = object->AddComponent<DestroyCancellationTrigger>();
    return trigger->Token();
}

} // namespace Engine
