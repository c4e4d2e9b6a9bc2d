#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/platform/Callbacks.h"

namespace Tarnvale::Project::Cheats {

/// The handlers one cheat added to the container's events; RemoveAll takes each off the event
/// it was added to. The events must outlive the handlers' removal.
class CheatSubscriptions {
public:
    template <typename... Args>
    void Add(Engine::Callbacks<Args...>& event, typename Engine::Callbacks<Args...>::Handler handler) {
        const int id = event.Add(std::move(handler));
        _removers.push_back([&event, id] { event.Remove(id); });
    }
    void RemoveAll() {
        for (auto& remove : _removers)
            remove();
        _removers.clear();
    }

private:
    std::vector<std::function<void()>> _removers;
};

} // namespace Tarnvale::Project::Cheats
