#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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

/// One saved member of a component class, worked out once per class from its field list: where a
/// scalar's value sits in every component of that class, or how to stream any other value. A
/// capture then copies scalars without a call per member.
struct CaptureStep {
    enum class Op : std::uint8_t {
        Bool,
        Int,
        Int64,
        Float,
        Double,
        String,
        IntList,
        Int64List,
        FloatList,
        DoubleList,
        StringList,
        Emit
    };
    /// The kind of a list's items.
    static constexpr Op ItemOf(Op list) { return static_cast<Op>(static_cast<int>(list) - kListShift); }
    static constexpr int kListShift = static_cast<int>(Op::IntList) - static_cast<int>(Op::Int);

    Op op = Op::Emit;
    const std::string* key = nullptr;
    /// Scalars and lists: the value's byte offset from the component's PersistentComponent part.
    std::ptrdiff_t offset = 0;
    /// Emit: the field, and the function that streams its value.
    const void* field = nullptr;
    void (*emit)(const void* field, PersistentComponent& component, SaveSnapshotBuilder& builder) = nullptr;
};

static_assert(CaptureStep::ItemOf(CaptureStep::Op::Int64List) == CaptureStep::Op::Int64 &&
              CaptureStep::ItemOf(CaptureStep::Op::FloatList) == CaptureStep::Op::Float &&
              CaptureStep::ItemOf(CaptureStep::Op::DoubleList) == CaptureStep::Op::Double &&
              CaptureStep::ItemOf(CaptureStep::Op::StringList) == CaptureStep::Op::String);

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

    /// Reads the tokens from `position` (a Size() taken earlier) to the end, in order. A packed
    /// record reads as the tokens it stands for: ComponentBegin, each member's key and value,
    /// ComponentEnd.
    class Reader {
    public:
        Reader(const SaveSnapshot& snapshot, std::size_t position = 0)
            : _at(snapshot._data.get() + position), _end(snapshot._data.get() + snapshot._size) {}
        /// The next token into `t`; false at the end.
        bool Next(SnapshotToken& t);
        /// The position of the next token (between tokens of members written one by one, as the
        /// shield rule's classes are: a packed record has no positions inside).
        std::size_t Position(const SaveSnapshot& snapshot) const {
            return static_cast<std::size_t>(_at - snapshot._data.get());
        }

    private:
        enum class Phase : std::uint8_t { Key, Value, Items, Nested };

        bool NextPlain(SnapshotToken& t);
        void NextInRecord(SnapshotToken& t);
        // A packed scalar of the step kind `op` (one of Bool to String).
        void TakeScalar(CaptureStep::Op op, SnapshotToken& t);
        template <typename V>
        V Take() {
            V v;
            std::memcpy(&v, _at, sizeof v);
            _at += sizeof v;
            return v;
        }
        std::string_view Text() {
            const auto length = Take<std::uint32_t>();
            std::string_view view(_at, length);
            _at += length;
            return view;
        }

        const char* _at;
        const char* _end;
        // In a packed record: the member to come, the end of its class's steps, what of the
        // member comes next, the items left of a list, the nesting of a streamed value.
        bool _record = false;
        Phase _phase = Phase::Key;
        std::uint32_t _left = 0;
        int _depth = 0;
        const CaptureStep* _step = nullptr;
        const CaptureStep* _stepsEnd = nullptr;
    };

private:
    friend class SaveSnapshotBuilder;
    friend class ShieldContractResolver;

    // Starts a packed record: a component's save name, its class's steps, then the members'
    // values only, in step order (scalars in their own width, texts and lists after their length).
    static constexpr char kRecord = static_cast<char>(0xFF);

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
            case Op::IntList: List<int>(Kind::Int, at); break;
            case Op::Int64List: List<std::int64_t>(Kind::Int, at); break;
            case Op::FloatList: List<float>(Kind::Float, at); break;
            case Op::DoubleList: List<double>(Kind::Double, at); break;
            case Op::StringList:
                BeginArray();
                for (const std::string& item : *reinterpret_cast<const std::vector<std::string>*>(at))
                    String(item);
                EndArray();
                break;
            case Op::Emit: step.emit(step.field, component, *this); break;
            }
        }
    }

    /// A component's whole record, packed: what ComponentBegin, Members and ComponentEnd give,
    /// in fewer bytes (no kind and key per member: the steps tell them when read).
    void Record(const std::string& saveName, PersistentComponent& component, const std::vector<CaptureStep>& steps) {
        using Op = CaptureStep::Op;
        const char* base = reinterpret_cast<const char*>(&component);
        // The write position lives in locals: through the snapshot's members, every store of a
        // byte would make the compiler load its size and room again.
        char* at = _s._data.get() + _s._size;
        char* end = _s._data.get() + _s._capacity;
        const std::string* name = &saveName;
        const std::vector<CaptureStep>* list = &steps;
        if (static_cast<std::size_t>(end - at) < kRecordHead) {
            at = Regrow(at, kRecordHead);
            end = _s._data.get() + _s._capacity;
        }
        *at = SaveSnapshot::kRecord;
        std::memcpy(at + 1, &name, sizeof name);
        std::memcpy(at + 1 + sizeof name, &list, sizeof list);
        at += kRecordHead;
        for (const CaptureStep& step : steps) {
            const char* value = base + step.offset;
            // Every step but texts and streamed values needs at most 8 bytes.
            if (static_cast<std::size_t>(end - at) < 8) {
                at = Regrow(at, 8);
                end = _s._data.get() + _s._capacity;
            }
            switch (step.op) {
            case Op::Bool: *at++ = static_cast<char>(*reinterpret_cast<const bool*>(value) ? 1 : 0); break;
            case Op::Int:
            case Op::Float:
                std::memcpy(at, value, 4);
                at += 4;
                break;
            case Op::Int64:
            case Op::Double:
                std::memcpy(at, value, 8);
                at += 8;
                break;
            // These may grow the room: its end is read again below.
            case Op::String: at = PackText(at, *reinterpret_cast<const std::string*>(value)); break;
            case Op::IntList: at = PackList(at, *reinterpret_cast<const std::vector<int>*>(value)); break;
            case Op::Int64List: at = PackList(at, *reinterpret_cast<const std::vector<std::int64_t>*>(value)); break;
            case Op::FloatList: at = PackList(at, *reinterpret_cast<const std::vector<float>*>(value)); break;
            case Op::DoubleList: at = PackList(at, *reinterpret_cast<const std::vector<double>*>(value)); break;
            case Op::StringList: {
                // The count fits the 8 bytes made room for above.
                const auto& items = *reinterpret_cast<const std::vector<std::string>*>(value);
                const auto count = static_cast<std::uint32_t>(items.size());
                std::memcpy(at, &count, sizeof count);
                at += sizeof count;
                for (const std::string& item : items)
                    at = PackText(at, item);
                break;
            }
            case Op::Emit:
                _s._size = static_cast<std::size_t>(at - _s._data.get());
                step.emit(step.field, component, *this);
                at = _s._data.get() + _s._size;
                break;
            }
            end = _s._data.get() + _s._capacity;
        }
        _s._size = static_cast<std::size_t>(at - _s._data.get());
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

    static constexpr std::size_t kRecordHead = 1 + sizeof(const std::string*) + sizeof(const std::vector<CaptureStep>*);
    // Room for `n` more bytes after `at` (the end of what is written); the new `at`.
    char* Regrow(char* at, std::size_t n) {
        _s._size = static_cast<std::size_t>(at - _s._data.get());
        _s.Grow(n);
        return _s._data.get() + _s._size;
    }
    // A list's count, then its items as they lie in memory.
    template <typename V>
    char* PackList(char* at, const std::vector<V>& list) {
        const auto count = static_cast<std::uint32_t>(list.size());
        const std::size_t n = sizeof count + list.size() * sizeof(V);
        if (static_cast<std::size_t>(_s._data.get() + _s._capacity - at) < n)
            at = Regrow(at, n);
        std::memcpy(at, &count, sizeof count);
        if (!list.empty())
            std::memcpy(at + sizeof count, list.data(), list.size() * sizeof(V));
        return at + n;
    }
    // A list's items one token each, as the list codec streams them.
    template <typename V>
    void List(Kind kind, const char* at) {
        BeginArray();
        for (V item : *reinterpret_cast<const std::vector<V>*>(at)) {
            if constexpr (std::is_integral_v<V>)
                PutValue(kind, static_cast<std::int64_t>(item));
            else
                PutValue(kind, item);
        }
        EndArray();
    }
    char* PackText(char* at, const std::string& text) {
        const std::size_t n = sizeof(std::uint32_t) + text.size();
        if (static_cast<std::size_t>(_s._data.get() + _s._capacity - at) < n)
            at = Regrow(at, n);
        PutText(at, text);
        return at + n;
    }
    // One copy per text: its length and bytes go into the room together.
    static void PutText(char* at, std::string_view text) {
        const auto length = static_cast<std::uint32_t>(text.size());
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + sizeof length, text.data(), text.size());
    }

    SaveSnapshot& _s;
};

[[gnu::always_inline]] inline bool SaveSnapshot::Reader::Next(SnapshotToken& t) {
    t.aux = 0;
    t.u = 0;
    if (_record) {
        NextInRecord(t);
        return true;
    }
    return NextPlain(t);
}

[[gnu::always_inline]] inline bool SaveSnapshot::Reader::NextPlain(SnapshotToken& t) {
    using K = SnapshotToken::Kind;
    if (_at >= _end)
        return false;
    if (*_at == kRecord) {
        ++_at;
        t.kind = K::ComponentBegin;
        t.name = Take<const std::string*>();
        const auto* steps = Take<const std::vector<CaptureStep>*>();
        _step = steps->data();
        _stepsEnd = _step + steps->size();
        _record = true;
        _phase = Phase::Key;
        return true;
    }
    t.kind = static_cast<K>(*_at++);
    switch (t.kind) {
    case K::ObjectBegin:
        t.aux = Take<std::int32_t>();
        t.text = Text();
        break;
    case K::ComponentBegin:
    case K::Key: t.name = Take<const std::string*>(); break;
    case K::KeyText:
    case K::String: t.text = Text(); break;
    case K::Bool: t.b = *_at++ != 0; break;
    case K::Int: t.i = Take<std::int64_t>(); break;
    case K::UInt: t.u = Take<std::uint64_t>(); break;
    case K::Float: t.f = Take<float>(); break;
    case K::Double: t.d = Take<double>(); break;
    default: break;
    }
    return true;
}

[[gnu::always_inline]] inline void SaveSnapshot::Reader::TakeScalar(CaptureStep::Op op, SnapshotToken& t) {
    using K = SnapshotToken::Kind;
    using Op = CaptureStep::Op;
    switch (op) {
    case Op::Bool:
        t.kind = K::Bool;
        t.b = *_at++ != 0;
        return;
    case Op::Int:
        t.kind = K::Int;
        t.i = Take<std::int32_t>();
        return;
    case Op::Int64:
        t.kind = K::Int;
        t.i = Take<std::int64_t>();
        return;
    case Op::Float:
        t.kind = K::Float;
        t.f = Take<float>();
        return;
    case Op::Double:
        t.kind = K::Double;
        t.d = Take<double>();
        return;
    case Op::String:
        t.kind = K::String;
        t.text = Text();
        return;
    default: return;
    }
}

[[gnu::always_inline]] inline void SaveSnapshot::Reader::NextInRecord(SnapshotToken& t) {
    using K = SnapshotToken::Kind;
    using Op = CaptureStep::Op;
    switch (_phase) {
    case Phase::Key:
        if (_step == _stepsEnd) {
            _record = false;
            t.kind = K::ComponentEnd;
            return;
        }
        t.kind = K::Key;
        t.name = _step->key;
        _phase = Phase::Value;
        return;
    case Phase::Value:
        switch (_step->op) {
        case Op::Bool:
        case Op::Int:
        case Op::Int64:
        case Op::Float:
        case Op::Double:
        case Op::String: TakeScalar(_step->op, t); break;
        case Op::IntList:
        case Op::Int64List:
        case Op::FloatList:
        case Op::DoubleList:
        case Op::StringList:
            t.kind = K::ArrayBegin;
            _left = Take<std::uint32_t>();
            _phase = Phase::Items;
            return;
        case Op::Emit:
            // The tokens the field's codec streamed, up to the end of its value.
            NextPlain(t);
            if (t.kind == K::ArrayBegin || t.kind == K::MapBegin) {
                _depth = 1;
                _phase = Phase::Nested;
                return;
            }
            break;
        }
        ++_step;
        _phase = Phase::Key;
        return;
    case Phase::Items:
        if (_left == 0) {
            t.kind = K::ArrayEnd;
            ++_step;
            _phase = Phase::Key;
            return;
        }
        --_left;
        TakeScalar(CaptureStep::ItemOf(_step->op), t);
        return;
    case Phase::Nested:
        NextPlain(t);
        if (t.kind == K::ArrayBegin || t.kind == K::MapBegin)
            ++_depth;
        else if ((t.kind == K::ArrayEnd || t.kind == K::MapEnd) && --_depth == 0) {
            ++_step;
            _phase = Phase::Key;
        }
        return;
    }
}

} // namespace Tarnvale::Persistence
