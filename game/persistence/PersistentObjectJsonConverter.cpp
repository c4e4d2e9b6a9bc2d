/*
 * Translates between live saved objects and their stored form. On the way out, Capture walks
 * objects and components and feeds a snapshot builder, with save names and capture steps taken
 * from a class table built in the constructor. On the way in, text goes through ReadFile's
 * streaming reader and a parsed tree through ReadDocument; both meet in ReadHeader for the id and
 * type and in ReadBinding for the components. A record or object that cannot be read is reported
 * and skipped, while a document that is no JSON array of objects makes the whole read throw.
 */
#include "game/persistence/PersistentObjectJsonConverter.h"

#include <cctype>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ReadContext.h"
#include "game/core/utils/logging/TypeTaggedLogger.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/SaveReadContext.h"
#include "game/persistence/ShieldContractResolver.h"

namespace Tarnvale::Persistence {

namespace {

using Json = nlohmann::ordered_json;

} // namespace

// Logs the loss of a whole object and copies it to whichever sinks the caller gave; the component
// and member fields stay empty. Without a reason the message stands in for it, which is why the
// message is moved only in the last step.
void PersistentObjectJsonConverter::Report(const Sinks& sinks, std::string message, std::string objectId,
                                           std::string reason) {
    Utils::TypeTaggedLogger::SelfLogWarning<PersistentObjectJsonConverter>(message);
    if (sinks.skips)
        sinks.skips->push_back({std::move(objectId), {}, {}, reason.empty() ? message : std::move(reason)});
    if (sinks.messages)
        sinks.messages->push_back(std::move(message));
}

// The same for one component record. The id comes separately because a record can be read before
// its object's id is known.
void PersistentObjectJsonConverter::Report(const Sinks& sinks, BindingSkip skip, const std::string& objectId) {
    Utils::TypeTaggedLogger::SelfLogWarning<PersistentObjectJsonConverter>(skip.message);
    if (sinks.skips)
        sinks.skips->push_back({objectId, std::move(skip.component), std::move(skip.member),
                                skip.reason.empty() ? skip.message : std::move(skip.reason)});
    if (sinks.messages)
        sinks.messages->push_back(std::move(skip.message));
}

namespace {

// Empty text counts as blank. The bytes are taken as unsigned char because std::isspace is
// undefined for most negative values.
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
    // Numbers and booleans keep their JSON spelling, so an id written as 12 becomes "12".
    return value.dump();
}

std::int32_t ReadType(const Json& value) {
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        // Checked before the narrowing cast: 4294967297 is refused here, where the cast alone
        // would turn it into 1.
        if (v >= INT32_MIN && v <= INT32_MAX)
            return static_cast<std::int32_t>(v);
    }
    // A structured value is named by its type only: its text may be nested without end.
    throw Engine::FormatException(std::string("'P' (type) is not an integer: ") +
                                  (value.is_structured() ? std::string(value.type_name()) : value.dump()));
}

// Goes on searching from the point of removal, so a match formed by joining the text before and
// after it stays: taking "ab" out of "aabb" leaves "ab". `what` must not be empty, or the loop
// would not end.
std::string RemoveAll(std::string text, std::string_view what) {
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos))
        text.erase(pos, what.size());
    return text;
}

} // namespace

// Builds one TypeEntry for each registered class. _types owns the entries, and the two maps point
// into it. Null modules are accepted and passed over.
PersistentObjectJsonConverter::PersistentObjectJsonConverter(const std::string& ns, Modules modules)
    : _prefix(ns + "."), _modules(std::move(modules)) {
    for (const auto& module : _modules) {
        if (!module)
            continue;
        for (const auto& entry : module->Entries()) {
            // A class registered in several modules keeps the entry of the first one, the same
            // precedence FindClass gives to names.
            if (_byType.count(entry->type))
                continue;
            auto typeEntry = std::make_unique<TypeEntry>();
            typeEntry->entry = entry.get();
            std::string name = entry->fullName;
            // With the prefix "Tarnvale.Persistence.", the full name
            // Tarnvale.Persistence.TutorialPersistentComponent is saved as "Tutorial". ReadBinding
            // puts the prefix and the suffix back, so the two places have to change together.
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
    // Through the reference, typeid gives the component's most derived class, so a subclass needs
    // a registration of its own.
    const std::type_info& type = typeid(component);
    // By address first: hashing a type's name for every component of every save costs milliseconds.
    if (auto fast = _byTypeInfo.find(&type); fast != _byTypeInfo.end())
        return *fast->second;
    // One class can have type_info objects at several addresses, for instance across shared
    // libraries. type_index compares the types themselves and still finds it.
    auto it = _byType.find(type);
    if (it == _byType.end() || it->second->saveName.empty())
        throw Engine::InvalidOperationException(std::string("Saved component class is not registered: ") +
                                                type.name());
    return *it->second;
}

const std::string& PersistentObjectJsonConverter::SaveNameOf(const PersistentComponent& component) const {
    return Require(component).saveName;
}

// For a single object; the cache lasts for this call only.
void PersistentObjectJsonConverter::Capture(const PersistentObject& object, SaveSnapshotBuilder& builder) const {
    TypeCache cache;
    Capture(object, builder, cache);
}

// Looks through a few recently used classes before the maps. A miss overwrites the slot at
// cache.next and moves next on, wrapping at the end, so slots are replaced in turn. The returned
// reference is good only until a later miss reuses its slot.
const PersistentObjectJsonConverter::CachedType& PersistentObjectJsonConverter::Require(PersistentComponent& component,
                                                                                      TypeCache& cache) const {
    const std::type_info* info = &typeid(component);
    for (const CachedType& slot : cache.slots)
        if (slot.info == info)
            return slot;
    const TypeEntry& type = Require(component);
    CachedType& slot = cache.slots[cache.next];
    slot = {info, &type, &type.entry->steps(component)};
    cache.next = (cache.next + 1) % cache.slots.size();
    return slot;
}

// Writes one object, or nothing at all. An object without an id or without components is left out
// at once.
void PersistentObjectJsonConverter::Capture(const PersistentObject& object, SaveSnapshotBuilder& builder,
                                            TypeCache& cache) const {
    if (!object.Id() || object.Bindings().empty())
        return;
    bool begun = false;
    for (const auto& binding : object.Bindings()) {
        PersistentComponent* component = binding.C.get();
        if (!component)
            continue;
        const CachedType& cached = Require(*component, cache);
        const TypeEntry& type = *cached.type;
        if (type.entry->shouldSerialize && !type.entry->shouldSerialize(*component))
            continue;
        // The object is opened only when a first component is really to be saved. If every
        // component declines, no empty object gets into the snapshot.
        if (!begun) {
            const std::string& id = object.Id()->ToString();
            builder.ObjectBegin(id, static_cast<std::int32_t>(object.Id()->PersistenceType()));
            begun = true;
        }
        if (type.shieldRule) {
            // The rule drops members by where they sit: they are written one by one.
            builder.ComponentBegin(type.saveName);
            // Measured after ComponentBegin and before Members, so the rule receives the position
            // where this component's members start.
            const std::size_t members = builder.Snapshot().Size();
            builder.Members(*component, *cached.steps);
            ShieldContractResolver::Apply(builder.Snapshot(), members);
            builder.ComponentEnd();
        } else {
            builder.Record(type.saveName, *component, *cached.steps);
        }
    }
    if (begun)
        builder.ObjectEnd();
}

// Replaces whatever the snapshot held. One cache serves the whole list, so neighbouring objects
// with the same classes seldom need the maps. Null entries, which the readers leave for skipped
// elements, are passed over.
void PersistentObjectJsonConverter::Capture(const Objects& objects, SaveSnapshot& snapshot) const {
    snapshot.Clear();
    SaveSnapshotBuilder builder(snapshot);
    TypeCache cache;
    for (const auto& object : objects)
        if (object)
            Capture(*object, builder, cache);
}

const PersistentComponentRegistry::Entry* PersistentObjectJsonConverter::FindClass(std::string_view fullName) const {
    for (const auto& module : _modules)
        if (module)
            if (const auto* entry = module->FindByFullName(fullName))
                return entry;
    return nullptr;
}

// The id as text for reports. An array or object gives empty text here instead of the exception
// ScalarText would throw, so a report can still be made about an object whose id has the wrong
// shape.
std::string PersistentObjectJsonConverter::IdTextOf(const Json* id) {
    if (!id || !id->is_primitive())
        return std::string();
    return ScalarText(*id);
}

// Has two ways to refuse: a missing id, blank id or missing type is reported here and gives an
// empty result, while a value of the wrong shape throws and is reported by the caller's catch. A
// JSON null as id counts as blank.
std::optional<PersistenceId> PersistentObjectJsonConverter::ReadHeader(const Json* id, const Json* type,
                                                                       const Sinks& sinks) const {
    if (!id) {
        Report(sinks, "Missing persistence token 'I' (id). Skipping object.");
        return std::nullopt;
    }
    const std::string idText = ScalarText(*id);
    if (IsBlank(idText)) {
        Report(sinks, "Empty persistence id string. Skipping object.");
        return std::nullopt;
    }
    if (!type) {
        Report(sinks, "Missing persistence token 'P' (type). Skipping object.", idText);
        return std::nullopt;
    }
    // ReadType checks only the 32-bit range, so a number that no save type has still gets through
    // the cast.
    return PersistenceId::CreateWithGuidString(idText, static_cast<PersistenceType>(ReadType(*type)));
}

// Reads one component record and adds either a component to `bindings` or a skip to `reasons`.
// Failures are handed back, not reported, because the streaming caller may not know yet whether
// the object is accepted. `notAnObject` is the JSON type name of a record of the wrong type, and
// null otherwise.
void PersistentObjectJsonConverter::ReadBinding(std::vector<ComponentBinding>& bindings, const char* notAnObject,
                                                const Json* name, const Json* members, SaveReadContext& ctx,
                                                std::vector<BindingSkip>& reasons) const {
    std::string saveName;
    // The path length on entry lets the catch below find the part of a failed path that belongs to
    // this record. The failure is cleared so that one left by an earlier record is not read as
    // this one's.
    const std::size_t depth = ctx.Depth();
    ctx.ClearFailure();
    try {
        if (notAnObject)
            throw Engine::FormatException(ctx.FileName() + ": " + ctx.Path() + ": expected an object, found " +
                                          notAnObject);
        saveName = name ? ScalarText(*name) : std::string();
        if (IsBlank(saveName)) {
            reasons.push_back({"Binding missing name. Skipping binding.", {}, {}, {}});
            return;
        }
        // Reused: a level's file names the same few classes thousands of times.
        thread_local std::string fullName;
        fullName.assign(_prefix).append(saveName).append("PersistentComponent");
        const auto* entry = FindClass(fullName);
        if (!entry) {
            reasons.push_back({"Cannot find component type " + fullName + ". Skipping binding.", saveName, {}, {}});
            return;
        }
        auto component = entry->create();
        if (!members) {
            reasons.push_back({"Binding '" + saveName + "' missing component token. Skipping binding.", saveName, {}, {}});
            return;
        }
        {
            // Puts "C" on the path, the token by which the catch recognises a failure inside the
            // members.
            Engine::ReadScope scope(ctx, std::string("C"));
            entry->read(*component, *members, ctx);
            // A value that reads but cannot be used fails here, like one of the wrong JSON type.
            component->CheckRead(ctx);
        }
        // Added only after both read and CheckRead have passed, so a half-filled component does
        // not join the object.
        bindings.push_back({std::string(), std::move(component)});
    } catch (const std::exception& e) {
        // The member is the token below the record's "C" where the failure was raised.
        const auto& failed = ctx.FailedPath();
        // For the third record of element 5 the depth is 3. A failed path of 5, C, 2, C, gold has
        // five tokens, so the member is gold; one that ends at the second C has only four and
        // leaves the member empty.
        std::string member;
        if (failed.size() > depth + 1 && failed[depth] == "C")
            member = failed[depth + 1];
        reasons.push_back({std::string("Failed to read a persistence binding. Skipping binding. Exception: ") + e.what(),
                           saveName, std::move(member), e.what()});
    }
}

// For an element read on its own: `index` serves only to name it in error paths.
std::shared_ptr<PersistentObject> PersistentObjectJsonConverter::ReadObject(const Json& element,
                                                                            const std::string& fileName,
                                                                            std::size_t index,
                                                                            std::vector<std::string>* messages,
                                                                            std::vector<SaveReadSkip>* skips) const {
    SaveReadContext ctx(fileName, _cipher);
    return ReadObject(element, ctx, index, Sinks{messages, skips});
}

// Reads one element of a parsed tree. Null means it was skipped; an exception derived from
// std::exception is reported here and does not reach the caller, so the next element can be read.
std::shared_ptr<PersistentObject> PersistentObjectJsonConverter::ReadObject(const Json& element,
                                                                            SaveReadContext& ctx,
                                                                            std::size_t index,
                                                                            const Sinks& sinks) const {
    Engine::ReadScope elementScope(ctx, index);
    std::string idText;
    try {
        if (!element.is_object())
            throw Engine::FormatException(ctx.FileName() + ": " + ctx.Path() + ": expected an object, found " +
                                          element.type_name());
        auto id = element.find("I");
        auto type = element.find("P");
        // Taken before ReadHeader, which may throw, so the catch below can still name the object.
        idText = IdTextOf(id == element.end() ? nullptr : &*id);
        auto header = ReadHeader(id == element.end() ? nullptr : &*id, type == element.end() ? nullptr : &*type,
                                 sinks);
        if (!header)
            return nullptr;
        auto object = std::make_shared<PersistentObject>(std::move(*header));
        auto bindings = element.find("C");
        if (bindings == element.end()) {
            Report(sinks, "Missing persistence token 'C' (bindings). Skipping object.", idText);
            return nullptr;
        }
        if (!bindings->is_array())
            throw Engine::FormatException(std::string("'C' (bindings) is not an array: ") + bindings->type_name());
        Engine::ReadScope bindingsScope(ctx, std::string("C"));
        std::vector<BindingSkip> reasons;
        for (std::size_t i = 0; i < bindings->size(); ++i) {
            Engine::ReadScope childScope(ctx, i);
            const Json& child = (*bindings)[i];
            const bool isObject = child.is_object();
            auto name = isObject ? child.find("N") : child.end();
            auto members = isObject ? child.find("C") : child.end();
            ReadBinding(object->Bindings(), isObject ? nullptr : child.type_name(),
                        name == child.end() ? nullptr : &*name, members == child.end() ? nullptr : &*members, ctx,
                        reasons);
            // The header has been accepted by now, so each record's skip can be reported at once
            // under the object's id.
            for (auto& reason : reasons)
                Report(sinks, std::move(reason), idText);
            reasons.clear();
        }
        // No report is made for the object itself: records that failed have been reported already,
        // and an empty array has nothing to lose.
        if (object->Bindings().empty())
            return nullptr;
        return object;
    } catch (const std::exception& e) {
        Report(sinks, std::string("Failed to read persistence object. Skipping object. Exception: ") + e.what(), idText,
               e.what());
        return nullptr;
    }
}

// A null root gives no list, while an empty array gives an empty one. The result has one entry for
// each element, null where it was skipped, so positions match those in the document.
std::optional<PersistentObjectJsonConverter::Objects> PersistentObjectJsonConverter::ReadDocument(
    const Json& root, const std::string& fileName, std::vector<std::string>* messages,
    std::vector<SaveReadSkip>* skips) const {
    if (root.is_null())
        return std::nullopt;
    if (!root.is_array())
        throw Engine::FormatException(fileName + ": expected a JSON array of saved objects, found " + root.type_name());
    SaveReadContext ctx(fileName, _cipher);
    Objects objects;
    objects.reserve(root.size());
    for (std::size_t i = 0; i < root.size(); ++i)
        objects.push_back(ReadObject(root[i], ctx, i, Sinks{messages, skips}));
    return objects;
}

// The streaming reader: a SAX handler over the whole text that keeps only what one element needs.
// An element's "I" and "P", and each component record's "N" and "C", are kept as small JSON values
// (built as the JSON parser would build them: a repeated key keeps its last value), and then go
// through the same ReadHeader and ReadBinding as a parsed document, so both readers agree on
// every file. Component records are read as they end, before the element's "I" and "P" may be
// known, so their messages wait until the element is accepted.
class PersistentObjectJsonConverter::FileReader {
public:
    using string_t = std::string;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using binary_t = Json::binary_t;

    FileReader(const PersistentObjectJsonConverter& converter, const std::string& fileName, Sinks sinks)
        : _converter(converter), _ctx(fileName, converter._cipher), _sinks(sinks) {}

    // --- SAX events
    bool null() { return Scalar(Json(nullptr), "null"); }
    bool boolean(bool value) { return Scalar(Json(value), "boolean"); }
    bool number_integer(number_integer_t value) { return Scalar(Json(value), "number"); }
    bool number_unsigned(number_unsigned_t value) { return Scalar(Json(value), "number"); }
    bool number_float(number_float_t value, const string_t&) { return Scalar(Json(value), "number"); }
    bool string(string_t& value) { return Scalar(Json(value), "string"); }
    bool binary(binary_t& value) { return Scalar(Json(value), "binary"); }

    // Each opening is first offered to Feed, and the mode decides only if Feed declines it. The
    // event handlers return true even for a value of the wrong type, so the parse goes on and only
    // a parse error stops it.
    bool start_object(std::size_t) {
        if (Feed(Event::BeginObject))
            return true;
        switch (_mode) {
        case Mode::Root: BeginRootOther("object"); break;
        case Mode::Elements: BeginElement(); break;
        case Mode::Bindings: BeginBinding(); break;
        default: break;
        }
        return true;
    }
    bool start_array(std::size_t) {
        // An array under an element's "C" has to be caught before Feed, which would collect it
        // whole as one value instead of letting the records be read one by one.
        if (_mode == Mode::Element && _sub == Sub::None && _pending == Pending::Bindings) {
            BeginBindings();
            return true;
        }
        if (Feed(Event::BeginArray))
            return true;
        switch (_mode) {
        case Mode::Root: _mode = Mode::Elements; break;
        case Mode::Elements: BeginSkip(Done::OtherElement, "array"); break;
        case Mode::Bindings: BeginSkip(Done::OtherBinding, "array"); break;
        default: break;
        }
        return true;
    }
    bool key(string_t& key) {
        if (_sub == Sub::Capture) {
            // operator[] adds the key or finds the existing one, so the value of a repeated key
            // overwrites the earlier value.
            _slot = &(*_stack.back())[key];
            return true;
        }
        if (_sub == Sub::Skip)
            return true;
        // "C" means the records inside an element and the members inside a record. An unknown key
        // is marked Ignored so that its value is skipped as a unit; left unmarked, the keys of an
        // object under it would be taken for the element's own.
        if (_mode == Mode::Element)
            _pending = key == "I" ? Pending::Id : key == "P" ? Pending::Type : key == "C" ? Pending::Bindings : Pending::Ignored;
        else if (_mode == Mode::Binding)
            _pending = key == "N" ? Pending::Name : key == "C" ? Pending::Members : Pending::Ignored;
        return true;
    }
    bool end_object() {
        if (Feed(Event::End))
            return true;
        if (_mode == Mode::Element)
            EndElement();
        else if (_mode == Mode::Binding)
            EndBinding();
        return true;
    }
    bool end_array() {
        if (Feed(Event::End))
            return true;
        // Back to the enclosing level: after the root array nothing more is expected, while after
        // a "C" array the element may still bring its "I" or "P".
        if (_mode == Mode::Elements)
            _mode = Mode::RootDone;
        else if (_mode == Mode::Bindings)
            _mode = Mode::Element;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
        _error = e.what();
        // The parser refuses a number past the double range (1e400) outright; ReadFile quotes it
        // and reads again, so only the record holding it is skipped.
        if (std::string_view(e.what()).find("number overflow") != std::string_view::npos) {
            _overflowEnd = position;
            _overflowToken = lastToken;
        }
        // Ends the parse; ReadFile then looks at Error before it uses anything else from this
        // reader.
        return false;
    }

    // --- after the parse
    const std::optional<std::string>& Error() const { return _error; }
    /// After a number overflow: where its token ends and the token.
    std::size_t OverflowEnd() const { return _overflowEnd; }
    const std::string& OverflowToken() const { return _overflowToken; }
    bool RootIsNull() const { return _rootNull; }
    const char* RootOther() const { return _rootOther; }
    // Moves the list out, so it is meant for one call, after the error and root checks.
    Objects TakeObjects() { return std::move(_objects); }

private:
    // The place in the document: Elements and Bindings lie between the entries of their arrays,
    // Element and Binding inside one entry.
    enum class Mode { Root, Elements, Element, Bindings, Binding, RootDone };
    // What happens to the value now passing by. Capture builds it as JSON and Skip only counts its
    // nesting; with None the mode handles the events.
    enum class Sub { None, Capture, Skip };
    enum class Pending { None, Id, Type, Bindings, Name, Members, Ignored };
    // Chosen when a value starts and acted on by Finish when it ends. The entries beginning with
    // Other are for values of the wrong type.
    enum class Done { Id, Type, OtherBindings, Name, Members, Ignored, OtherRoot, OtherElement, OtherBinding };
    enum class Event { BeginObject, BeginArray, End };
    // Tells a missing "C" from one that is no array, since EndElement reports the two differently.
    enum class BindingsState { Missing, Streamed, Other };

    // A scalar event: the value of a pending key, an element or record that is no object, or the root.
    bool Scalar(Json&& value, const char* typeName) {
        if (_sub == Sub::Capture) {
            Place(std::move(value));
            if (_stack.empty())
                Finish();
            return true;
        }
        if (_sub == Sub::Skip) {
            if (_depth == 0)
                Finish();
            return true;
        }
        // A scalar after a key is a complete value in one event, so it is begun and finished here.
        // If the key is ignored, a skip has begun and there is nothing to place.
        if (BeginPending()) {
            if (_sub == Sub::Capture)
                Place(std::move(value));
            Finish();
            return true;
        }
        switch (_mode) {
        case Mode::Root:
            // Null is kept apart from other scalars because ReadFile answers it with no list and
            // throws for the rest.
            if (value.is_null())
                _rootNull = true;
            else
                _rootOther = typeName;
            _mode = Mode::RootDone;
            break;
        case Mode::Elements: OtherElement(typeName); break;
        case Mode::Bindings: OtherBinding(typeName); break;
        default: break;
        }
        return true;
    }

    // A structural event while a value is being kept or skipped (or starts being); false when the
    // event is the reader's own.
    bool Feed(Event event) {
        // If a key is waiting, BeginPending starts the capture or skip, and the same opening event
        // then goes on into the code below as its first.
        if (_sub == Sub::None && !BeginPending())
            return false;
        if (_sub == Sub::Skip) {
            if (event == Event::End)
                --_depth;
            else
                ++_depth;
            // Skipping {"a":[1]} after an ignored key takes the depth through 1, 2, 1 and 0, and
            // the last closing ends the skip.
            if (_depth == 0)
                Finish();
            return true;
        }
        switch (event) {
        case Event::BeginObject:
            if (_stack.empty() && _target->is_object())
                _target->clear(); // keeps its room: the members of every record are read into one value
            else
                Place(Json(Json::value_t::object));
            // Clearing the target in place does not set _last, so the outermost object is pushed
            // through _target.
            _stack.push_back(_stack.empty() ? _target : _last);
            break;
        case Event::BeginArray:
            Place(Json(Json::value_t::array));
            _stack.push_back(_last);
            break;
        case Event::End:
            _stack.pop_back();
            // An empty stack means the outermost array or object has just closed, so the value is
            // complete.
            if (_stack.empty())
                Finish();
            break;
        }
        return true;
    }

    // Starts keeping or skipping the value of the key just read; false when no key waits.
    bool BeginPending() {
        if (_sub != Sub::None || _pending == Pending::None)
            return false;
        // The key is used up as its value starts. A later closing bracket then finds no key
        // waiting and is handled as the reader's own.
        const Pending pending = std::exchange(_pending, Pending::None);
        switch (pending) {
        case Pending::Id: BeginCapture(_id, Done::Id); break;
        case Pending::Type: BeginCapture(_type, Done::Type); break;
        case Pending::Bindings: BeginCapture(_otherBindings, Done::OtherBindings); break;
        case Pending::Name: BeginCapture(_name, Done::Name); break;
        case Pending::Members: BeginCapture(_members, Done::Members); break;
        default: BeginSkip(Done::Ignored, nullptr); break;
        }
        return true;
    }
    // The target may still hold the value of an earlier element or record until the first event
    // replaces it. The _has flags tell whether its content counts.
    void BeginCapture(Json& target, Done done) {
        _sub = Sub::Capture;
        _target = &target;
        _done = done;
        _stack.clear();
    }
    void BeginSkip(Done done, const char* typeName) {
        _sub = Sub::Skip;
        _done = done;
        _depth = typeName ? 1 : 0; // an element or record that is no object: its opening is already seen
        _otherType = typeName;
    }
    // Puts a value where the JSON parser would: the target, the end of an array, or the key's slot.
    void Place(Json&& value) {
        if (_stack.empty()) {
            *_target = std::move(value);
            _last = _target;
        } else if (_stack.back()->is_array()) {
            _stack.back()->push_back(std::move(value));
            // Fetched after push_back, which can move the array's elements to new storage.
            _last = &_stack.back()->back();
        } else {
            *_slot = std::move(value);
            _last = _slot;
        }
    }
    // Runs once the value is complete: hands control back to the mode and records what was read.
    void Finish() {
        _sub = Sub::None;
        switch (_done) {
        case Done::Id: _hasId = true; break;
        case Done::Type: _hasType = true; break;
        case Done::OtherBindings:
            // A "C" that is no array, coming after one that was, replaces it as the last value of
            // a repeated key. The records already read and their waiting skips are dropped with
            // it.
            _bindingsState = BindingsState::Other;
            ClearStreamed();
            break;
        case Done::Name: _hasName = true; break;
        case Done::Members: _hasMembers = true; break;
        case Done::Ignored: break;
        case Done::OtherRoot:
            _rootOther = _otherType;
            _mode = Mode::RootDone;
            break;
        case Done::OtherElement: OtherElement(_otherType); break;
        case Done::OtherBinding: OtherBinding(_otherType); break;
        }
    }

    // An object as root is skipped to its end instead of stopping the parse, so a syntax error
    // inside it is still found and takes precedence in ReadFile.
    void BeginRootOther(const char* typeName) {
        BeginSkip(Done::OtherRoot, typeName);
    }

    void BeginElement() {
        _mode = Mode::Element;
        // Matched by the Pop in EndElement, since an element spans many callbacks and no local
        // scope could cover it. The size is this element's index because each earlier element has
        // added one entry, null ones included.
        _ctx.Push(_objects.size());
        _hasId = _hasType = false;
        _bindingsState = BindingsState::Missing;
        ClearStreamed();
    }
    void BeginBindings() {
        // This path does not pass through BeginPending, so the key has to be used up by hand.
        _pending = Pending::None;
        _mode = Mode::Bindings;
        _bindingsState = BindingsState::Streamed;
        // A second "C" array in the same element starts again from nothing and replaces the first.
        ClearStreamed();
    }
    void ClearStreamed() {
        _streamed.clear();
        _waiting.clear();
        _bindingIndex = 0;
    }
    // Judges the finished element in the same order as ReadObject: header, then "C", then records.
    // The keys may have come in a different order, so nothing can be decided before this point.
    void EndElement() {
        std::shared_ptr<PersistentObject> result;
        std::string idText;
        try {
            idText = IdTextOf(_hasId ? &_id : nullptr);
            auto header = _converter.ReadHeader(_hasId ? &_id : nullptr, _hasType ? &_type : nullptr, _sinks);
            if (header) {
                auto object = std::make_shared<PersistentObject>(std::move(*header));
                if (_bindingsState == BindingsState::Missing) {
                    Report(_sinks, "Missing persistence token 'C' (bindings). Skipping object.", idText);
                } else if (_bindingsState == BindingsState::Other) {
                    throw Engine::FormatException(std::string("'C' (bindings) is not an array: ") +
                                                  _otherBindings.type_name());
                } else {
                    // Only now is the object known to be accepted. Had its header or "C" been
                    // refused, these skips would be dropped, as the tree reader would not have
                    // read the records at all.
                    for (auto& skip : _waiting)
                        Report(_sinks, std::move(skip), idText);
                    object->Bindings() = std::move(_streamed);
                    if (!object->Bindings().empty())
                        result = std::move(object);
                }
            }
        } catch (const std::exception& e) {
            Report(_sinks, std::string("Failed to read persistence object. Skipping object. Exception: ") + e.what(),
                   idText, e.what());
            result = nullptr;
        }
        // Done on every outcome: the path loses this element's index, and the list gains exactly
        // one entry, so the next element gets the right index.
        ClearStreamed();
        _ctx.Pop();
        _objects.push_back(std::move(result));
        _mode = Mode::Elements;
    }
    // Gives an element that is no object the same message and null entry as the tree reader. For
    // an array it runs once the array has been skipped, for a scalar at once.
    void OtherElement(const char* typeName) {
        Engine::ReadScope elementScope(_ctx, _objects.size());
        const std::string what = _ctx.FileName() + ": " + _ctx.Path() + ": expected an object, found " + typeName;
        Report(_sinks, std::string("Failed to read persistence object. Skipping object. Exception: ") + what, std::string(), what);
        _objects.push_back(nullptr);
    }

    void BeginBinding() {
        _mode = Mode::Binding;
        // The values of the previous record stay in _name and _members, so these flags must be
        // reset before each record.
        _hasName = _hasMembers = false;
    }
    void EndBinding() {
        ReadBinding(nullptr);
        _mode = Mode::Bindings;
    }
    void OtherBinding(const char* typeName) { ReadBinding(typeName); }
    void ReadBinding(const char* notAnObject) {
        // The two scopes give the path the same tokens as in ReadObject, which ReadBinding relies
        // on when it picks the failed member out of it.
        Engine::ReadScope bindingsScope(_ctx, std::string("C"));
        // Each record takes a number, the failed ones too, so an index in a message matches the
        // position in the file.
        Engine::ReadScope childScope(_ctx, _bindingIndex++);
        // A record that is no object does not pass through BeginBinding, so the flags may still
        // describe the record before it. Testing notAnObject first keeps those old values out.
        _converter.ReadBinding(_streamed, notAnObject, !notAnObject && _hasName ? &_name : nullptr,
                               !notAnObject && _hasMembers ? &_members : nullptr, _ctx, _waiting);
    }
    template <typename... Args>
    static void Report(const Sinks& sinks, Args&&... args) {
        PersistentObjectJsonConverter::Report(sinks, std::forward<Args>(args)...);
    }

    const PersistentObjectJsonConverter& _converter;
    SaveReadContext _ctx;
    Sinks _sinks;
    Objects _objects;

    Mode _mode = Mode::Root;
    Sub _sub = Sub::None;
    Pending _pending = Pending::None;
    Done _done = Done::Ignored;
    // Keeping a value: where it goes, the open arrays and objects, the slot of the last key.
    Json* _target = nullptr;
    // Each pointer leads into the container below it on the stack. They stay valid because only
    // the innermost container grows while it is open, so the outer ones do not move their
    // contents.
    std::vector<Json*> _stack;
    Json* _slot = nullptr;
    Json* _last = nullptr;
    // Skipping a value: the open arrays and objects; the type of an element or record skipped.
    int _depth = 0;
    const char* _otherType = nullptr;

    // The element being read.
    Json _id;
    Json _type;
    Json _otherBindings;
    bool _hasId = false;
    bool _hasType = false;
    BindingsState _bindingsState = BindingsState::Missing;
    // The components read so far from the current element. They belong to no object until
    // EndElement accepts it.
    std::vector<ComponentBinding> _streamed;
    std::vector<BindingSkip> _waiting;
    std::size_t _bindingIndex = 0;
    // The component record being read.
    Json _name;
    Json _members;
    bool _hasName = false;
    bool _hasMembers = false;

    bool _rootNull = false;
    const char* _rootOther = nullptr;
    std::optional<std::string> _error;
    std::size_t _overflowEnd = 0;
    std::string _overflowToken;
};

std::optional<PersistentObjectJsonConverter::Objects> PersistentObjectJsonConverter::ReadFile(
    std::string_view text, const std::string& fileName, std::vector<std::string>* messages,
    std::vector<SaveReadSkip>* skips) const {
    // Blank text is treated like a null root: there is no list, which differs from an empty one.
    if (IsBlank(text))
        return std::nullopt;
    // A number the parser cannot hold becomes the text of its digits, a value of the wrong type
    // for any number member: its record is skipped like one, and the rest of the file reads.
    constexpr int kMostOverflows = 64;
    // Mark where this read's entries begin, so a repeated attempt can drop its own reports and
    // keep those the caller already had.
    const std::size_t messagesAt = messages ? messages->size() : 0;
    const std::size_t skipsAt = skips ? skips->size() : 0;
    std::string patched;
    std::string_view current = text;
    for (int overflows = 0;; ++overflows) {
        // Every attempt starts with a new reader at the beginning of the text; objects from an
        // attempt that stopped go away with the old one.
        FileReader reader(*this, fileName, Sinks{messages, skips});
        Json::sax_parse(current.begin(), current.end(), &reader);
        // Past the limit, the overflow falls through to the general error below and the whole file
        // is refused.
        if (reader.Error() && !reader.OverflowToken().empty() && overflows < kMostOverflows) {
            const std::string& token = reader.OverflowToken();
            // The reported position is where the token ends, so the search runs backwards from it.
            // An equal token further on in the text is not touched.
            const std::size_t at = current.rfind(token, std::min(reader.OverflowEnd(), current.size()));
            if (at != std::string_view::npos) {
                std::string next;
                next.reserve(current.size() + 2);
                // Turns [1e400] into ["1e400"], two characters longer, which is the room reserved
                // above.
                next.append(current.substr(0, at)).append("\"").append(token).append("\"");
                next.append(current.substr(at + token.size()));
                // From the second overflow on, `current` is a view into `patched`. The new text
                // must therefore be complete in `next` before `patched` is replaced, and the view
                // is then set again.
                patched = std::move(next);
                current = patched;
                // The next attempt reads the same elements again, so reports kept from this one
                // would appear twice.
                if (messages)
                    messages->resize(messagesAt);
                if (skips)
                    skips->resize(skipsAt);
                continue;
            }
        }
        // Tested before the root flags, because after a stopped parse the flags and the objects
        // describe only part of the text.
        if (reader.Error())
            throw Engine::FormatException(fileName + ": expected a JSON array of saved objects: " + *reader.Error());
        if (reader.RootIsNull())
            return std::nullopt;
        if (reader.RootOther())
            throw Engine::FormatException(fileName + ": expected a JSON array of saved objects, found " +
                                          reader.RootOther());
        return reader.TakeObjects();
    }
}


} // namespace Tarnvale::Persistence
