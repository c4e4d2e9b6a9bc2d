#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

/// A component that receives the animation events of the animator on its own object.
/// The animator calls every receiver of the object, in component order.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    /// Called during the animator's update for each event passed; `event.functionName` names
    /// the authored method.
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

/// A method table by event name, for receivers that map events to their own methods:
/// `_events.Bind("OnHit", [this] { OnHit(); })` once, then `_events.Dispatch(event)` from
/// OnAnimationEvent. Unknown names are ignored (an event the object does not handle).
class AnimationEventMethods {
public:
    void Bind(std::string name, std::function<void(const AnimationEvent&)> method) {
        _methods.emplace_back(std::move(name), std::move(method));
    }
    void Bind(std::string name, std::function<void()> method) {
        Bind(std::move(name), std::function<void(const AnimationEvent&)>([m = std::move(method)](const AnimationEvent&) { m(); }));
    }
    /// Calls the method bound to the event's name; false when none is.
    bool Dispatch(const AnimationEvent& event) const {
        for (const auto& [name, method] : _methods)
            if (name == event.functionName) {
                method(event);
                return true;
            }
        return false;
    }

private:
    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> _methods;
};

} // namespace Engine
