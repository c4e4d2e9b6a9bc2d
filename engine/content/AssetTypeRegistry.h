#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/DataAsset.h"

namespace Engine {

class ReadContext;

/// Data asset types by the name authored in asset files ("type": "ConsumableData").
class AssetTypeRegistry {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<DataAsset> (*create)() = nullptr;
        /// Reads the authored fields (every key but "type" and "guid").
        void (*read)(DataAsset&, const nlohmann::ordered_json&, ReadContext&) = nullptr;
    };

    /// Registers A (default-constructible, with a static Fields() list unless it has no
    /// fields) under `name`. A type with `void AfterRead(ReadContext&)` gets it called once its
    /// fields are read (checks over several fields, data built from them; ctx.Fail names the
    /// file). Throws ArgumentException for a name already taken.
    template <typename A>
    void Register(const std::string& name);
    /// Registers `A` under `name` unless the name is taken already, so a registration run twice
    /// leaves the first one.
    template <typename A>
    void RegisterOnce(const std::string& name) {
        if (!Find(name))
            Register<A>(name);
    }

    const Entry* Find(const std::string& name) const;

private:
    void Add(Entry entry);
    std::unordered_map<std::string, Entry> _entries;
};

} // namespace Engine

#include "engine/content/AssetTypeRegistry.inl"
