#pragma once

#include "engine/scene/GameObject.h"

namespace Engine {

/// Delivery of events to handler components.
class ExecuteEvents {
public:
    /// Calls `call(handler)` on every enabled component of `object` that is a Handler; returns
    /// whether there was one. Components added by a handler during the call are visited too.
    template <typename Handler, typename Call>
    static bool Execute(GameObject* object, Call&& call) {
        if (object == nullptr || object->IsDestroyed())
            return false;
        bool handled = false;
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            Component* component = object->ComponentAt(i);
            auto* handler = dynamic_cast<Handler*>(component);
            if (handler == nullptr || !component->IsActiveAndEnabled() || component->IsDestroyed())
                continue;
            handled = true;
            call(*handler);
        }
        return handled;
    }

    /// Whether `object` has an enabled Handler component.
    template <typename Handler>
    static bool CanHandle(const GameObject* object) {
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            const Component* component = object->ComponentAt(i);
            if (dynamic_cast<const Handler*>(component) != nullptr && component->IsActiveAndEnabled() &&
                !component->IsDestroyed())
                return true;
        }
        return false;
    }

    /// The first object from `object` upwards that has an enabled Handler, or null.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* object) {
        for (GameObject* o = object; o != nullptr; o = o->Parent())
            if (!o->IsDestroyed() && CanHandle<Handler>(o))
                return o;
        return nullptr;
    }

    /// Executes on the first handler from `object` upwards; returns the object that handled it.
    template <typename Handler, typename Call>
    static GameObject* ExecuteHierarchy(GameObject* object, Call&& call) {
        GameObject* target = GetEventHandler<Handler>(object);
        if (target != nullptr)
            Execute<Handler>(target, call);
        return target;
    }
};

} // namespace Engine
