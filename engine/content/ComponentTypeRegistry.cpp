/*
 * Maps component type names to their entries; Add throws before changing the map.
 */
#include "engine/content/ComponentTypeRegistry.h"

#include "engine/core/Exceptions.h"

namespace Engine {

void ComponentTypeRegistry::Add(Entry entry) {
    if (_entries.count(entry.name))
        throw ArgumentException("Component type '" + entry.name + "' is registered twice");
    std::string key = entry.name;
    _entries.emplace(std::move(key), std::move(entry));
}

const ComponentTypeRegistry::Entry* ComponentTypeRegistry::Find(const std::string& name) const {
    auto it = _entries.find(name);
    // unordered_map keeps its elements in place when it grows, so the pointer outlives later
    // registrations.
    return it == _entries.end() ? nullptr : &it->second;
}

} // namespace Engine
