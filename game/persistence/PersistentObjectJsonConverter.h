#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/SaveSnapshot.h"

namespace Tarnvale::Core {
class Cipher;
}

namespace Tarnvale::Persistence {

class SaveReadContext;

/// A record the reader skipped, for the storage's log: which object, component and member, and why.
struct SaveReadSkip {
    /// The object's id text as the file gives it; empty when it has none.
    std::string objectId;
    /// The component's save name; empty when the whole object was skipped.
    std::string component;
    /// The member whose value could not be used; empty when the failure names none.
    std::string member;
    /// What was wrong.
    std::string reason;
};

/// Reads and writes the object records of the save files. Writing copies the saved values into a
/// snapshot (main thread); SaveJsonWriter turns it into text anywhere. Reading is tolerant: a bad
/// object or component is skipped on its own, with its reason handed to the type-tagged logger
/// (and to `messages` when given).
///
/// Component classes are found in the registries ("code modules") in order; the first that knows
/// a class wins. The converter keeps the registries alive; it is immutable after construction and
/// may be used from any thread.
class PersistentObjectJsonConverter {
public:
    using Modules = std::vector<std::shared_ptr<const PersistentComponentRegistry>>;
    using Objects = std::vector<std::shared_ptr<PersistentObject>>;

    /// `ns`: the namespace of saved component classes (PersistenceData's).
    PersistentObjectJsonConverter(const std::string& ns, Modules modules);

    /// The cipher the enciphered values are checked with when read (ObservableValuePersistentComponent);
    /// without one they are only checked for being there. Set before the first read.
    void SetCipher(std::shared_ptr<const Core::Cipher> cipher) { _cipher = std::move(cipher); }

    /// The namespace with "." appended.
    const std::string& NamespacePrefix() const { return _prefix; }

    /// The save name of the component's class: the full class name without the namespace prefix,
    /// with every "PersistentComponent" removed. Throws InvalidOperationException for a class no
    /// module registered.
    const std::string& SaveNameOf(const PersistentComponent& component) const;

    /// Appends the record of `object`, or nothing when it has no id or nothing to save.
    void Capture(const PersistentObject& object, SaveSnapshotBuilder& builder) const;
    /// Replaces the snapshot's content with the records of `objects`, in order.
    void Capture(const Objects& objects, SaveSnapshot& snapshot) const;

    /// Reads one array element; null when it is skipped. Each skip, of the object or of one of its
    /// components, adds its message to `messages` and its record to `skips` (either may be null).
    std::shared_ptr<PersistentObject> ReadObject(const nlohmann::ordered_json& element, const std::string& fileName,
                                                 std::size_t index, std::vector<std::string>* messages,
                                                 std::vector<SaveReadSkip>* skips = nullptr) const;

    /// Reads a whole file: nothing for a text with no list (empty, or JSON null), else one
    /// element per array element, null for each skipped one. Throws FormatException naming
    /// `fileName` when the text is not a JSON array. Streams the text: no document of the whole
    /// file is built, only each component's members.
    std::optional<Objects> ReadFile(std::string_view text, const std::string& fileName,
                                    std::vector<std::string>* messages = nullptr,
                                    std::vector<SaveReadSkip>* skips = nullptr) const;
    /// The same for a document already parsed (reads its elements with ReadObject).
    std::optional<Objects> ReadDocument(const nlohmann::ordered_json& root, const std::string& fileName,
                                        std::vector<std::string>* messages = nullptr,
                                        std::vector<SaveReadSkip>* skips = nullptr) const;

private:
    struct TypeEntry {
        const PersistentComponentRegistry::Entry* entry = nullptr;
        std::string saveName;
        bool shieldRule = false;
    };

    // The last few classes met in one capture, with their steps: a level's objects repeat a
    // handful of classes.
    struct CachedType {
        const std::type_info* info = nullptr;
        const TypeEntry* type = nullptr;
        const std::vector<CaptureStep>* steps = nullptr;
    };
    struct TypeCache {
        std::array<CachedType, 4> slots{};
        std::size_t next = 0;
    };

    const TypeEntry& Require(const PersistentComponent& component) const;
    const CachedType& Require(PersistentComponent& component, TypeCache& cache) const;
    void Capture(const PersistentObject& object, SaveSnapshotBuilder& builder, TypeCache& cache) const;

    /// Where a read's skips go.
    struct Sinks {
        std::vector<std::string>* messages = nullptr;
        std::vector<SaveReadSkip>* skips = nullptr;
    };
    /// A component record that was skipped, waiting for its object's id.
    struct BindingSkip {
        std::string message;
        std::string component;
        std::string member;
        std::string reason;
    };

    /// Hands a reason for a skip to the type-tagged logger and to the sinks.
    static void Report(const Sinks& sinks, std::string message, std::string objectId = {}, std::string reason = {});
    static void Report(const Sinks& sinks, BindingSkip skip, const std::string& objectId);
    /// The id text of an element's "I", as far as it reads; empty otherwise.
    static std::string IdTextOf(const nlohmann::ordered_json* id);
    // Both readers decide an element with these, so a file reads the same whichever reads it.
    std::optional<PersistenceId> ReadHeader(const nlohmann::ordered_json* id, const nlohmann::ordered_json* type,
                                            const Sinks& sinks) const;
    /// One element of an object's "C": a component record from its "N" and "C" values (null when
    /// absent), or an element of type `notAnObject`. Appends the component to `bindings`, or adds
    /// why the record is skipped to `reasons` for the caller to report: the one place a record's
    /// failure (a member of the wrong shape included) is caught.
    void ReadBinding(std::vector<ComponentBinding>& bindings, const char* notAnObject,
                     const nlohmann::ordered_json* name, const nlohmann::ordered_json* members,
                     SaveReadContext& ctx, std::vector<BindingSkip>& reasons) const;
    std::shared_ptr<PersistentObject> ReadObject(const nlohmann::ordered_json& element, SaveReadContext& ctx,
                                                 std::size_t index, const Sinks& sinks) const;
    const PersistentComponentRegistry::Entry* FindClass(std::string_view fullName) const;

    class FileReader;

    std::string _prefix;
    Modules _modules;
    std::shared_ptr<const Core::Cipher> _cipher;
    std::vector<std::unique_ptr<TypeEntry>> _types;
    std::unordered_map<std::type_index, const TypeEntry*> _byType;
    std::unordered_map<const std::type_info*, const TypeEntry*> _byTypeInfo;
};

} // namespace Tarnvale::Persistence
