#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

/// The enabled instances of a component type, in the order they were enabled. Components add
/// themselves in OnEnable and remove themselves in OnDisable (and their destructor), so walkers
/// see only live ones. Adding may allocate once the list outgrows its storage; walking never does.
template <typename T>
class ActiveList {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end())
            _items.push_back(item);
    }
    void Remove(T* item) { std::erase(_items, item); }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

} // namespace Engine
