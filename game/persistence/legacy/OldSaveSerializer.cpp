/*
 * Converts old save text to objects and back by leaning on the current format instead of keeping a
 * second one. Read checks each array element, adds the save type "P" and passes the record to the
 * converter. Write collects the components in a snapshot, lets SaveJsonWriter print it and strips
 * "P" again. A record of the wrong shape ends the whole read with an exception, while a null
 * element is skipped.
 */
#include "game/persistence/legacy/OldSaveSerializer.h"

#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "game/persistence/SaveJsonWriter.h"
#include "game/persistence/SaveSnapshot.h"

namespace Tarnvale::Persistence {

using Json = nlohmann::ordered_json;

namespace {

// The index is the element's position in the file's array, from 0, as in "save_0.gz: [3]: ...".
// Being noreturn, it lets the checks below run on without an else.
[[noreturn]] void Fail(const std::string& fileName, std::size_t index, const std::string& what) {
    throw Engine::FormatException(fileName + ": [" + std::to_string(index) + "]: " + what);
}

// The old records carry no save type; the current reader wants one, so each record is handed on
// with type Default, which every old id has.
Json AsCurrentRecord(const Json& element, const std::string& fileName, std::size_t index) {
    if (!element.is_object())
        Fail(fileName, index, std::string("expected an object, found ") + element.type_name());
    auto id = element.find("I");
    if (id == element.end() || !id->is_string())
        Fail(fileName, index, "expected the id \"I\" as a string");
    // Built afresh from the id, the type and the components, so other members of the old element
    // do not reach the converter.
    Json record = Json::object();
    record["I"] = *id;
    record["P"] = static_cast<int>(PersistenceType::Default);
    // A missing "C" and a null one are treated alike: the record goes on without the member, and
    // the converter decides what becomes of it.
    auto components = element.find("C");
    if (components == element.end() || components->is_null())
        return record;
    if (!components->is_array())
        Fail(fileName, index, "expected the components \"C\" as an array");
    // Only entries that are objects are tested; the others go to the converter unchanged.
    for (const auto& component : *components)
        if (component.is_object() && !component.contains("C"))
            Fail(fileName, index, "Component token not found");
    record["C"] = *components;
    return record;
}

} // namespace

OldSaveSerializer::OldSaveSerializer(std::shared_ptr<const PersistentObjectJsonConverter> converter,
                                     PersistentObjectJsonConverter::Modules modules)
    : _converter(std::move(converter)), _modules(std::move(modules)) {
    if (!_converter)
        throw Engine::ArgumentNullException("converter");
}

PersistentObjectJsonConverter::Objects OldSaveSerializer::Read(std::string_view text,
                                                               const std::string& fileName) const {
    PersistentObjectJsonConverter::Objects objects;
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Parsing blank text throws as well, so it is told apart from broken JSON only here: "" or
        // a lone line break gives an empty list, not an error.
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return objects;
        throw Engine::FormatException(fileName + ": not JSON (" + e.what() + ")");
    }
    if (root.is_null())
        return objects;
    if (!root.is_array())
        throw Engine::FormatException(fileName + ": expected an array of objects, found " + root.type_name());
    // Counts null elements too, so the index in an error message matches the file.
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (root[i].is_null())
            continue;
        const Json record = AsCurrentRecord(root[i], fileName, i);
        // A null result means the converter kept nothing of the record; leaving it out spares
        // users of the list a null test.
        if (auto object = _converter->ReadObject(record, fileName, i, nullptr))
            objects.push_back(std::move(object));
    }
    return objects;
}

// Asks the registries in module order and takes the first match, passing over null modules.
const PersistentComponentRegistry::Entry& OldSaveSerializer::Require(const PersistentComponent& component) const {
    const std::type_index type(typeid(component));
    for (const auto& module : _modules)
        if (module)
            if (const auto* entry = module->FindByType(type))
                return *entry;
    throw Engine::InvalidOperationException(std::string("Saved component class ") + typeid(component).name() +
                                            " is not registered.");
}

std::string OldSaveSerializer::Write(const PersistentObjectJsonConverter::Objects& objects) const {
    SaveSnapshot snapshot;
    SaveSnapshotBuilder builder(snapshot);
    for (const auto& object : objects) {
        if (!object || !object->Id())
            continue;
        // The object is opened only at its first component worth saving. If the first of three is
        // refused, ObjectBegin runs before the second and the third joins it; if all are refused,
        // neither ObjectBegin nor ObjectEnd runs and no empty record appears.
        bool begun = false;
        for (const auto& binding : object->Bindings()) {
            PersistentComponent* component = binding.C.get();
            if (!component)
                continue;
            // Comes before the test below, so an unregistered class throws even when its component
            // would not have been saved.
            const auto& entry = Require(*component);
            // An entry without this hook has its component written every time.
            if (entry.shouldSerialize && !entry.shouldSerialize(*component))
                continue;
            if (!begun) {
                // The type is only a placeholder for the snapshot, since "P" is erased from the
                // text at the end.
                builder.ObjectBegin(object->Id()->ToString(), static_cast<std::int32_t>(PersistenceType::Default));
                begun = true;
            }
            builder.ComponentBegin(_converter->SaveNameOf(*component));
            builder.Members(*component, entry.steps(*component));
            builder.ComponentEnd();
        }
        if (begun)
            builder.ObjectEnd();
    }
    // The current writer gives the values their exact text; only the type goes.
    Json records = Json::parse(SaveJsonWriter::Write(snapshot));
    // Erases only the record's own "P"; members of that name inside its components stay. The
    // ordered JSON type keeps the remaining members in the order they were written.
    for (auto& record : records)
        record.erase("P");
    return records.dump();
}

} // namespace Tarnvale::Persistence
