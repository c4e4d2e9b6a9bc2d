/*
 * Maps each data asset type name to one entry; a duplicate throws, an unknown name finds null.
 */
#include "engine/content/AssetTypeRegistry.h"

#include "engine/core/Exceptions.h"

namespace Engine {

void AssetTypeRegistry::Add(Entry entry) {
    if (_entries.count(entry.name))
        throw ArgumentException("Data asset type '" + entry.name + "' is registered twice");
    // Copied first because the move below may empty entry.name.
    std::string key = entry.name;
    _entries.emplace(std::move(key), std::move(entry));
}

const AssetTypeRegistry::Entry* AssetTypeRegistry::Find(const std::string& name) const {
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
}

} // namespace Engine
