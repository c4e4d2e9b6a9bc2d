#include "game/persistence/PersistentObjectJsonConverter.h"

#include <cctype>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ReadContext.h"
#include "game/core/utils/logging/TypeTaggedLogger.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/ShieldContractResolver.h"

namespace Tarnvale::Persistence {

namespace {

using Json = nlohmann::ordered_json;

void Report(std::vector<std::string>* messages, std::string message) {
    Utils::TypeTaggedLogger::SelfLogWarning<PersistentObjectJsonConverter>(message);
    if (messages)
        messages->push_back(std::move(message));
}

bool IsBlank(std::string_view text) {
    for (unsigned char c : text)
        if (!std::isspace(c))
            return false;
    return true;
}

// The text of a scalar token, as a loose reader would give it; null gives an empty text.
std::string ScalarText(const Json& value) {
    if (value.is_null())
        return std::string();
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_structured())
        throw Engine::FormatException(std::string("expected a text, found ") + value.type_name());
    return value.dump();
}

std::int32_t ReadType(const Json& value) {
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX)
            return static_cast<std::int32_t>(v);
    }
    throw Engine::FormatException(std::string("'P' (type) is not an integer: ") + value.dump());
}

std::string RemoveAll(std::string text, std::string_view what) {
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos))
        text.erase(pos, what.size());
    return text;
}

} // namespace

PersistentObjectJsonConverter::PersistentObjectJsonConverter(const std::string& ns, Modules modules)
    : _prefix(ns + "."), _modules(std::move(modules)) {
    for (const auto& module : _modules) {
        if (!module)
            continue;
        for (const auto& entry : module->Entries()) {
            if (_byType.count(entry->type))
                continue;
            auto typeEntry = std::make_unique<TypeEntry>();
            typeEntry->entry = entry.get();
            std::string name = entry->fullName;
            if (name.compare(0, _prefix.size(), _prefix) == 0)
                name.erase(0, _prefix.size());
            typeEntry->saveName = RemoveAll(std::move(name), "PersistentComponent");
            typeEntry->shieldRule = ShieldContractResolver::AppliesTo(entry->className);
            _byType.emplace(entry->type, typeEntry.get());
            _byTypeInfo.emplace(entry->typeInfo, typeEntry.get());
            _types.push_back(std::move(typeEntry));
        }
    }
}

const PersistentObjectJsonConverter::TypeEntry& PersistentObjectJsonConverter::Require(
    const PersistentComponent& component) const {
    const std::type_info& type = typeid(component);
    // By address first: hashing a type's name for every component of every save costs milliseconds.
    if (auto fast = _byTypeInfo.find(&type); fast != _byTypeInfo.end())
        return *fast->second;
    auto it = _byType.find(type);
    if (it == _byType.end() || it->second->saveName.empty())
        throw Engine::InvalidOperationException(std::string("Saved component class is not registered: ") +
                                                type.name());
    return *it->second;
}

const std::string& PersistentObjectJsonConverter::SaveNameOf(const PersistentComponent& component) const {
    return Require(component).saveName;
}

void PersistentObjectJsonConverter::Capture(const PersistentObject& object, SaveSnapshotBuilder& builder) const {
    if (!object.Id() || object.Bindings().empty())
        return;
    bool begun = false;
    for (const auto& binding : object.Bindings()) {
        PersistentComponent* component = binding.C.get();
        if (!component)
            continue;
        const TypeEntry& type = Require(*component);
        if (type.entry->shouldSerialize && !type.entry->shouldSerialize(*component))
            continue;
        if (!begun) {
            builder.ObjectBegin(object.Id()->ToString(), static_cast<std::int32_t>(object.Id()->PersistenceType()));
            begun = true;
        }
        builder.ComponentBegin(type.saveName);
        const std::size_t members = builder.Snapshot().tokens.size();
        type.entry->capture(*component, builder);
        if (type.shieldRule)
            ShieldContractResolver::Apply(builder.Snapshot(), members);
        builder.ComponentEnd();
    }
    if (begun)
        builder.ObjectEnd();
}

void PersistentObjectJsonConverter::Capture(const Objects& objects, SaveSnapshot& snapshot) const {
    snapshot.Clear();
    SaveSnapshotBuilder builder(snapshot);
    for (const auto& object : objects)
        if (object)
            Capture(*object, builder);
}

const PersistentComponentRegistry::Entry* PersistentObjectJsonConverter::FindClass(const std::string& fullName) const {
    for (const auto& module : _modules)
        if (module)
            if (const auto* entry = module->FindByFullName(fullName))
                return entry;
    return nullptr;
}

bool PersistentObjectJsonConverter::ReadBinding(PersistentObject& object, const Json& child, Engine::ReadContext& ctx,
                                                std::vector<std::string>* messages) const {
    if (!child.is_object())
        throw Engine::FormatException(ctx.FileName() + ": " + ctx.Path() + ": expected an object, found " +
                                      child.type_name());
    auto name = child.find("N");
    const std::string saveName = name == child.end() ? std::string() : ScalarText(*name);
    if (IsBlank(saveName)) {
        Report(messages, "Binding missing name. Skipping binding.");
        return false;
    }
    const std::string fullName = _prefix + saveName + "PersistentComponent";
    const auto* entry = FindClass(fullName);
    if (!entry) {
        Report(messages, "Cannot find component type " + fullName + ". Skipping binding.");
        return false;
    }
    auto component = entry->create();
    auto members = child.find("C");
    if (members == child.end()) {
        Report(messages, "Binding '" + saveName + "' missing component token. Skipping binding.");
        return false;
    }
    {
        Engine::ReadScope scope(ctx, std::string("C"));
        entry->read(*component, *members, ctx);
    }
    object.Bindings().push_back({std::string(), std::move(component)});
    return true;
}

std::shared_ptr<PersistentObject> PersistentObjectJsonConverter::ReadObject(const Json& element,
                                                                            const std::string& fileName,
                                                                            std::size_t index,
                                                                            std::vector<std::string>* messages) const {
    try {
        Engine::ReadContext ctx(fileName);
        Engine::ReadScope elementScope(ctx, index);
        if (!element.is_object())
            throw Engine::FormatException(ctx.FileName() + ": " + ctx.Path() + ": expected an object, found " +
                                          element.type_name());
        auto id = element.find("I");
        if (id == element.end()) {
            Report(messages, "Missing persistence token 'I' (id). Skipping object.");
            return nullptr;
        }
        const std::string idText = ScalarText(*id);
        if (IsBlank(idText)) {
            Report(messages, "Empty persistence id string. Skipping object.");
            return nullptr;
        }
        auto type = element.find("P");
        if (type == element.end()) {
            Report(messages, "Missing persistence token 'P' (type). Skipping object.");
            return nullptr;
        }
        auto object = std::make_shared<PersistentObject>(
            PersistenceId::CreateWithGuidString(idText, static_cast<PersistenceType>(ReadType(*type))));
        auto bindings = element.find("C");
        if (bindings == element.end()) {
            Report(messages, "Missing persistence token 'C' (bindings). Skipping object.");
            return nullptr;
        }
        if (!bindings->is_array())
            throw Engine::FormatException(std::string("'C' (bindings) is not an array: ") + bindings->type_name());
        Engine::ReadScope bindingsScope(ctx, std::string("C"));
        for (std::size_t i = 0; i < bindings->size(); ++i) {
            Engine::ReadScope childScope(ctx, i);
            try {
                ReadBinding(*object, (*bindings)[i], ctx, messages);
            } catch (const std::exception& e) {
                Report(messages, std::string("Failed to read a persistence binding. Skipping binding. Exception: ") +
                                     e.what());
            }
        }
        if (object->Bindings().empty())
            return nullptr;
        return object;
    } catch (const std::exception& e) {
        Report(messages, std::string("Failed to read persistence object. Skipping object. Exception: ") + e.what());
        return nullptr;
    }
}

std::optional<PersistentObjectJsonConverter::Objects> PersistentObjectJsonConverter::ReadFile(
    std::string_view text, const std::string& fileName, std::vector<std::string>* messages) const {
    if (IsBlank(text))
        return std::nullopt;
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw Engine::FormatException(fileName + ": expected a JSON array of saved objects: " + e.what());
    }
    if (root.is_null())
        return std::nullopt;
    if (!root.is_array())
        throw Engine::FormatException(fileName + ": expected a JSON array of saved objects, found " + root.type_name());
    Objects objects;
    objects.reserve(root.size());
    for (std::size_t i = 0; i < root.size(); ++i)
        objects.push_back(ReadObject(root[i], fileName, i, messages));
    return objects;
}

} // namespace Tarnvale::Persistence
