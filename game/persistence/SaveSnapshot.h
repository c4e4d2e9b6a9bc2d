#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/FieldInfo.h"

namespace Tarnvale::Persistence {

/// One token of a snapshot. Texts live in the snapshot's arena (length-prefixed); member keys
/// and save names point at strings owned by the field lists and the converter, which outlive
/// every write.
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

    Kind kind;
    std::int32_t aux = 0;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        float f;
        bool b;
        const std::string* name;
        std::uint64_t text;
    };
};

/// A consistent copy of the saved values of one save type's objects, taken on the main thread
/// and written as JSON text on any thread. Holds values only (no pointers into live objects).
struct SaveSnapshot {
    std::vector<SnapshotToken> tokens;
    std::string arena;

    void Clear() {
        tokens.clear();
        arena.clear();
    }
    /// The text stored at `offset`.
    std::string_view Text(std::uint64_t offset) const {
        std::uint32_t length = 0;
        std::memcpy(&length, arena.data() + offset, sizeof length);
        return std::string_view(arena.data() + offset + sizeof length, length);
    }
};

/// Appends tokens to a snapshot (save names and keys are borrowed: the converter and the field
/// lists must outlive the snapshot); also the field visitor that copies a component's scalar
/// members, and the sink that copies its other values token by token.
class SaveSnapshotBuilder final : public Engine::IFieldVisitor, public Engine::IValueSink {
public:
    explicit SaveSnapshotBuilder(SaveSnapshot& snapshot) : _s(snapshot) {}

    SaveSnapshot& Snapshot() { return _s; }

    void ObjectBegin(std::string_view id, std::int32_t type) {
        auto& t = Push(SnapshotToken::Kind::ObjectBegin);
        t.aux = type;
        t.text = StoreText(id);
    }
    void ObjectEnd() { Push(SnapshotToken::Kind::ObjectEnd); }
    void ComponentBegin(const std::string& saveName) { Push(SnapshotToken::Kind::ComponentBegin).name = &saveName; }
    void ComponentEnd() { Push(SnapshotToken::Kind::ComponentEnd); }
    void Key(const std::string& key) { Push(SnapshotToken::Kind::Key).name = &key; }

    void Visit(const Engine::FieldInfo&, bool& value) override { Push(SnapshotToken::Kind::Bool).b = value; }
    void Visit(const Engine::FieldInfo&, int& value) override { Push(SnapshotToken::Kind::Int).i = value; }
    void Visit(const Engine::FieldInfo&, int64_t& value) override { Push(SnapshotToken::Kind::Int).i = value; }
    void Visit(const Engine::FieldInfo&, float& value) override { Push(SnapshotToken::Kind::Float).f = value; }
    void Visit(const Engine::FieldInfo&, double& value) override { Push(SnapshotToken::Kind::Double).d = value; }
    void Visit(const Engine::FieldInfo&, std::string& value) override {
        Push(SnapshotToken::Kind::String).text = StoreText(value);
    }
    /// Other shapes arrive through the sink's side (FieldList Entry::Emit).
    void VisitOther(const Engine::FieldInfo&) override {}

    void Null() override { Push(SnapshotToken::Kind::Null); }
    void Bool(bool value) override { Push(SnapshotToken::Kind::Bool).b = value; }
    void Int(std::int64_t value) override { Push(SnapshotToken::Kind::Int).i = value; }
    void UInt(std::uint64_t value) override { Push(SnapshotToken::Kind::UInt).u = value; }
    void Double(double value) override { Push(SnapshotToken::Kind::Double).d = value; }
    void String(std::string_view value) override { Push(SnapshotToken::Kind::String).text = StoreText(value); }
    void BeginArray() override { Push(SnapshotToken::Kind::ArrayBegin); }
    void EndArray() override { Push(SnapshotToken::Kind::ArrayEnd); }
    void BeginMap() override { Push(SnapshotToken::Kind::MapBegin); }
    void MapKey(std::string_view key) override { Push(SnapshotToken::Kind::KeyText).text = StoreText(key); }
    void EndMap() override { Push(SnapshotToken::Kind::MapEnd); }
    /// Copies a JSON value (the form of values whose codec has no Emit).
    void Json(const nlohmann::ordered_json& value) override;

private:
    SnapshotToken& Push(SnapshotToken::Kind kind) {
        auto& t = _s.tokens.emplace_back();
        t.kind = kind;
        t.u = 0;
        return t;
    }
    // One copy per text: the length and the bytes go into the arena's reserved room together.
    std::uint64_t StoreText(std::string_view text) {
        const std::size_t offset = _s.arena.size();
        const auto length = static_cast<std::uint32_t>(text.size());
        const std::size_t needed = offset + sizeof length + text.size();
        if (needed > _s.arena.capacity())
            _s.arena.reserve(std::max(needed, _s.arena.capacity() * 2));
        _s.arena.resize(needed);
        char* at = _s.arena.data() + offset;
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + sizeof length, text.data(), text.size());
        return offset;
    }

    SaveSnapshot& _s;
};

} // namespace Tarnvale::Persistence
