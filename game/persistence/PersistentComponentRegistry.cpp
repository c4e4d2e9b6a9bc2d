/*
 * Checks saved component classes and indexes them by full name and by type. Add makes all its
 * checks before it changes a container, so a refused entry leaves the registry as it was. Both
 * maps hold plain pointers to entries owned by _entries.
 */
#include "game/persistence/PersistentComponentRegistry.h"

#include "engine/core/Exceptions.h"

namespace Tarnvale::Persistence {

namespace {
constexpr std::string_view kSuffix = "PersistentComponent";
}

void PersistentComponentRegistry::Add(std::unique_ptr<Entry> entry) {
    const std::string& name = entry->className;
    // The <= also refuses the bare suffix, which would leave nothing to tell the class apart by.
    if (name.size() <= kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        throw Engine::ArgumentException("Saved component class name '" + name + "' must end in PersistentComponent.");
    if (_byName.count(entry->fullName))
        throw Engine::ArgumentException("Saved component class '" + entry->fullName + "' is already registered.");
    if (_byType.count(entry->type))
        throw Engine::ArgumentException("Saved component class '" + name + "' is registered under two names.");
    // The maps take the raw pointer before the move below empties `entry`.
    _byName.emplace(entry->fullName, entry.get());
    _byType.emplace(entry->type, entry.get());
    _entries.push_back(std::move(entry));
}

const PersistentComponentRegistry::Entry* PersistentComponentRegistry::FindByFullName(std::string_view fullName) const {
    auto it = _byName.find(fullName);
    return it == _byName.end() ? nullptr : it->second;
}

const PersistentComponentRegistry::Entry* PersistentComponentRegistry::FindByType(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

} // namespace Tarnvale::Persistence
