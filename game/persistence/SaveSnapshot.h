#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/FieldInfo.h"

namespace Tarnvale::Persistence {

class PersistentComponent;
class SaveSnapshotBuilder;

/// One token of a snapshot, as read back. Member keys and save names point at strings owned by
/// the field lists and the converter, which outlive every write; texts point into the snapshot.
struct SnapshotToken {
    enum class Kind : std::uint8_t {
        ObjectBegin,    ///< text: the id; aux: the save type
        ObjectEnd,
        ComponentBegin, ///< name: the save name
        ComponentEnd,
        Key,            ///< name: a member's save key
        KeyText,        ///< text: a dictionary key
        Null,
        Bool,
        Int,
        UInt,
        Float,
        Double,
        String, ///< text
        ArrayBegin,
        ArrayEnd,
        MapBegin,
        MapEnd,
    };

    Kind kind = Kind::Null;
    std::int32_t aux = 0;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        float f;
        bool b;
        const std::string* name;
    };
    std::string_view text;
};

/// A consistent copy of the saved values of one save type's objects, taken on the main thread
/// and written as JSON text on any thread. Holds values only (no pointers into live objects).
///
/// The tokens are packed one after another (a kind byte, then only the bytes its value needs, texts
/// inline): a level's copy is a few bytes per value, so taking it runs through little memory.
class SaveSnapshot {
public:
    SaveSnapshot() = default;
    SaveSnapshot(const SaveSnapshot&) = delete;
    SaveSnapshot& operator=(const SaveSnapshot&) = delete;

    /// Empties the snapshot; its room stays for the next copy.
    void Clear() { _size = 0; }
    /// The packed size in bytes (a position for Truncate and the readers).
    std::size_t Size() const { return _size; }
    bool Empty() const { return _size == 0; }

    /// Reads the tokens from `position` (a Size() taken earlier) to the end, in order.
    class Reader {
    public:
        Reader(const SaveSnapshot& snapshot, std::size_t position = 0)
            : _at(snapshot._data.get() + position), _end(snapshot._data.get() + snapshot._size) {}
        /// The next token into `t`; false at the end.
        bool Next(SnapshotToken& t);
        /// The position of the next token.
        std::size_t Position(const SaveSnapshot& snapshot) const {
            return static_cast<std::size_t>(_at - snapshot._data.get());
        }

    private:
        template <typename V>
        V Take() {
            V v;
            std::memcpy(&v, _at, sizeof v);
            _at += sizeof v;
            return v;
        }
        const char* _at;
        const char* _end;
    };

private:
    friend class SaveSnapshotBuilder;
    friend class ShieldContractResolver;

    // `n` more bytes at the end, to be filled by the caller.
    char* Room(std::size_t n) {
        if (_size + n > _capacity)
            Grow(n);
        char* at = _data.get() + _size;
        _size += n;
        return at;
    }
    void Grow(std::size_t n);
    void Truncate(std::size_t size) { _size = size; }
    char* At(std::size_t position) { return _data.get() + position; }

    std::unique_ptr<char[]> _data;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
};

/// One saved member of a component class, worked out once per class from its field list: where a
/// scalar's value sits in every component of that class, or how to stream any other value. A
/// capture then copies scalars without a call per member.
struct CaptureStep {
    enum class Op : std::uint8_t { Bool, Int, Int64, Float, Double, String, Emit };
    Op op = Op::Emit;
    const std::string* key = nullptr;
    /// Scalars: the value's byte offset from the component's PersistentComponent part.
    std::ptrdiff_t offset = 0;
    /// Emit: the field, and the function that streams its value.
    const void* field = nullptr;
    void (*emit)(const void* field, PersistentComponent& component, SaveSnapshotBuilder& builder) = nullptr;
};

/// Appends tokens to a snapshot (save names and keys are borrowed: the converter and the field
/// lists must outlive the snapshot); also the sink that copies a component's non-scalar values
/// token by token.
class SaveSnapshotBuilder final : public Engine::IValueSink {
public:
    using Kind = SnapshotToken::Kind;

    explicit SaveSnapshotBuilder(SaveSnapshot& snapshot) : _s(snapshot) {}

    SaveSnapshot& Snapshot() { return _s; }

    void ObjectBegin(std::string_view id, std::int32_t type) {
        char* at = Put(Kind::ObjectBegin, sizeof type + sizeof(std::uint32_t) + id.size());
        std::memcpy(at, &type, sizeof type);
        PutText(at + sizeof type, id);
    }
    void ObjectEnd() { Put(Kind::ObjectEnd, 0); }
    void ComponentBegin(const std::string& saveName) { PutName(Kind::ComponentBegin, &saveName); }
    void ComponentEnd() { Put(Kind::ComponentEnd, 0); }
    void Key(const std::string& key) { PutName(Kind::Key, &key); }

    /// The key and value tokens of a component's saved members, by its class's steps.
    void Members(PersistentComponent& component, const std::vector<CaptureStep>& steps) {
        using Op = CaptureStep::Op;
        const char* base = reinterpret_cast<const char*>(&component);
        for (const CaptureStep& step : steps) {
            Key(*step.key);
            const char* at = base + step.offset;
            switch (step.op) {
            case Op::Bool: Bool(*reinterpret_cast<const bool*>(at)); break;
            case Op::Int: PutValue(Kind::Int, static_cast<std::int64_t>(*reinterpret_cast<const int*>(at))); break;
            case Op::Int64: PutValue(Kind::Int, *reinterpret_cast<const std::int64_t*>(at)); break;
            case Op::Float: PutValue(Kind::Float, *reinterpret_cast<const float*>(at)); break;
            case Op::Double: PutValue(Kind::Double, *reinterpret_cast<const double*>(at)); break;
            case Op::String: String(*reinterpret_cast<const std::string*>(at)); break;
            case Op::Emit: step.emit(step.field, component, *this); break;
            }
        }
    }

    void Null() override { Put(Kind::Null, 0); }
    void Bool(bool value) override { *Put(Kind::Bool, 1) = value ? 1 : 0; }
    void Int(std::int64_t value) override { PutValue(Kind::Int, value); }
    void UInt(std::uint64_t value) override { PutValue(Kind::UInt, value); }
    void Double(double value) override { PutValue(Kind::Double, value); }
    void String(std::string_view value) override { PutText(Put(Kind::String, sizeof(std::uint32_t) + value.size()), value); }
    void BeginArray() override { Put(Kind::ArrayBegin, 0); }
    void EndArray() override { Put(Kind::ArrayEnd, 0); }
    void BeginMap() override { Put(Kind::MapBegin, 0); }
    void MapKey(std::string_view key) override { PutText(Put(Kind::KeyText, sizeof(std::uint32_t) + key.size()), key); }
    void EndMap() override { Put(Kind::MapEnd, 0); }
    /// Copies a JSON value (the form of values whose codec has no Emit).
    void Json(const nlohmann::ordered_json& value) override;

private:
    // The kind byte and room for `n` bytes of value after it.
    char* Put(Kind kind, std::size_t n) {
        char* at = _s.Room(1 + n);
        *at = static_cast<char>(kind);
        return at + 1;
    }
    template <typename V>
    void PutValue(Kind kind, V value) {
        std::memcpy(Put(kind, sizeof value), &value, sizeof value);
    }
    void PutName(Kind kind, const std::string* name) { PutValue(kind, name); }
    // One copy per text: its length and bytes go into the room together.
    static void PutText(char* at, std::string_view text) {
        const auto length = static_cast<std::uint32_t>(text.size());
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + sizeof length, text.data(), text.size());
    }

    SaveSnapshot& _s;
};

inline bool SaveSnapshot::Reader::Next(SnapshotToken& t) {
    using K = SnapshotToken::Kind;
    if (_at >= _end)
        return false;
    t.kind = static_cast<K>(*_at++);
    t.aux = 0;
    t.u = 0;
    auto text = [this] {
        const auto length = Take<std::uint32_t>();
        std::string_view view(_at, length);
        _at += length;
        return view;
    };
    switch (t.kind) {
    case K::ObjectBegin:
        t.aux = Take<std::int32_t>();
        t.text = text();
        break;
    case K::ComponentBegin:
    case K::Key: t.name = Take<const std::string*>(); break;
    case K::KeyText:
    case K::String: t.text = text(); break;
    case K::Bool: t.b = *_at++ != 0; break;
    case K::Int: t.i = Take<std::int64_t>(); break;
    case K::UInt: t.u = Take<std::uint64_t>(); break;
    case K::Float: t.f = Take<float>(); break;
    case K::Double: t.d = Take<double>(); break;
    default: break;
    }
    return true;
}

} // namespace Tarnvale::Persistence
