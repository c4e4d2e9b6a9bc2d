#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/persistence/PersistentComponent.h"

namespace Engine {
class ReadContext;
}

namespace Tarnvale::Persistence {

struct CaptureStep;

/// The closed set of saved component classes of one code module, by class name. The save reader
/// creates components only from here: a name outside the registry is never turned into a type.
/// Filled once at start-up (a registration file per module), then only read, from any thread.
class PersistentComponentRegistry {
public:
    /// The namespace the game's saved component classes live in.
    static constexpr const char* kGameNamespace = "Tarnvale.Persistence";

    struct Entry {
        /// The class name ("TutorialPersistentComponent").
        std::string className;
        /// The namespace, ".", the class name.
        std::string fullName;
        std::type_index type = typeid(void);
        /// The class's type_info (compared by address on the save path, which runs per component).
        const std::type_info* typeInfo = nullptr;
        std::shared_ptr<PersistentComponent> (*create)() = nullptr;
        /// The class's IShouldSerialize answer; null for classes that always save.
        bool (*shouldSerialize)(const PersistentComponent&) = nullptr;
        /// The class's capture steps, its saved members in declaration order (the same for every
        /// component of it; the first call works them out from the component given).
        const std::vector<CaptureStep>& (*steps)(PersistentComponent&) = nullptr;
        /// Fills the saved members found in a JSON object; unknown keys are ignored, absent ones
        /// kept; a value of the wrong shape throws FormatException.
        void (*read)(PersistentComponent&, const nlohmann::ordered_json&, Engine::ReadContext&) = nullptr;
    };

    explicit PersistentComponentRegistry(std::string ns = kGameNamespace) : _namespace(std::move(ns)) {}

    /// Registers T (concrete, default-constructible, with a field list of its own or of a base)
    /// under `className`, which must end in "PersistentComponent". Throws ArgumentException for a
    /// bad name, a name taken, or a class registered twice. Defined in PersistentComponentRegistry.inl.
    template <typename T>
    void Register(const std::string& className);

    const std::string& Namespace() const { return _namespace; }
    /// The entry with that full class name, or null.
    const Entry* FindByFullName(std::string_view fullName) const;
    /// The entry of that exact class, or null.
    const Entry* FindByType(std::type_index type) const;
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return _entries; }

private:
    void Add(std::unique_ptr<Entry> entry);

    std::string _namespace;
    std::vector<std::unique_ptr<Entry>> _entries;
    // Looked up by a text view (the reader's reused buffer), without making a string per look-up.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, const Entry*, NameHash, std::equal_to<>> _byName;
    std::unordered_map<std::type_index, const Entry*> _byType;
};

} // namespace Tarnvale::Persistence
