#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace Engine {

class ReadContext;

/// Component types by the name authored in scene and template files ("type": "Mover").
/// Each subsystem's registration file registers its types once at start-up.
class ComponentTypeRegistry {
public:
    struct Entry {
        std::string name;
        ComponentTypeInfo* info = nullptr;
        std::unique_ptr<Component> (*create)() = nullptr;
        /// Reads the authored fields (every key but "type" and "enabled").
        void (*read)(Component&, const nlohmann::ordered_json&, ReadContext&) = nullptr;
    };

    /// Registers T under `name`. T needs a default constructor; its static Fields() list (if it
    /// has one; include engine/reflect/FieldList.h where this is called) reads its fields and
    /// remaps its references in copies. Throws ArgumentException for a name already taken.
    template <typename T>
    void Register(const std::string& name);
    /// Registers `T` under `name` unless the name is taken already, so a registration run twice
    /// leaves the first one.
    template <typename T>
    void RegisterOnce(const std::string& name) {
        if (!Find(name))
            Register<T>(name);
    }

    /// The entry of a name, or null.
    const Entry* Find(const std::string& name) const;

private:
    void Add(Entry entry);
    std::unordered_map<std::string, Entry> _entries;
};

} // namespace Engine

#include "engine/content/ComponentTypeRegistry.inl"
