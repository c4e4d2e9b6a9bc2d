#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

/// Marks on a field of a field list.
enum class FieldFlag : uint8_t {
    None = 0,
    /// The member is part of the type's public surface: save files write it under its own name.
    Public = 1,
    /// Never written to save files (streams, caches, run-time state), even when public.
    NotSaved = 2,
};
constexpr FieldFlag operator|(FieldFlag a, FieldFlag b) { return FieldFlag(uint8_t(a) | uint8_t(b)); }
constexpr bool HasFlag(FieldFlag set, FieldFlag flag) { return (uint8_t(set) & uint8_t(flag)) != 0; }

/// Saves the field under `name` (a non-public member that save files still carry, e.g. "V").
struct SaveAs {
    std::string name;
};

/// The value shape of a field, for typed visitors.
enum class FieldKind : uint8_t { Bool, Int, Int64, Float, Double, String, Other };

/// The type-free part of a field: names and marks.
struct FieldInfo {
    /// The authored JSON key (the member's name, e.g. "_speed").
    std::string name;
    /// The name save files use, empty when none was given.
    std::string saveName;
    FieldFlag flags = FieldFlag::None;
    FieldKind kind = FieldKind::Other;

    /// The save-file member rules: public members and members with a save name are saved,
    /// unless marked not saved.
    bool IsSaved() const {
        return !HasFlag(flags, FieldFlag::NotSaved) && (HasFlag(flags, FieldFlag::Public) || !saveName.empty());
    }
    /// The key a save file writes: the save name, else the field's own name.
    const std::string& SaveKey() const { return saveName.empty() ? name : saveName; }
};

/// Sees the fields of an object with their typed values (the save writer's form). Kinds other
/// than the scalar ones reach VisitOther, where the field's JSON form can be used instead; plain
/// lists of scalars written by the list codec reach VisitList, which is VisitOther unless a
/// visitor wants them.
class IFieldVisitor {
public:
    virtual ~IFieldVisitor() = default;
    virtual void Visit(const FieldInfo& field, bool& value) = 0;
    virtual void Visit(const FieldInfo& field, int& value) = 0;
    virtual void Visit(const FieldInfo& field, int64_t& value) = 0;
    virtual void Visit(const FieldInfo& field, float& value) = 0;
    virtual void Visit(const FieldInfo& field, double& value) = 0;
    virtual void Visit(const FieldInfo& field, std::string& value) = 0;
    virtual void VisitOther(const FieldInfo& field) = 0;
    virtual void VisitList(const FieldInfo& field, std::vector<int>&) { VisitOther(field); }
    virtual void VisitList(const FieldInfo& field, std::vector<int64_t>&) { VisitOther(field); }
    virtual void VisitList(const FieldInfo& field, std::vector<float>&) { VisitOther(field); }
    virtual void VisitList(const FieldInfo& field, std::vector<double>&) { VisitOther(field); }
    virtual void VisitList(const FieldInfo& field, std::vector<std::string>&) { VisitOther(field); }
};

/// Receives a value as a stream of JSON tokens (the save capture's form: no JSON tree is built).
/// A value type whose codec has no Emit arrives whole through Json.
class IValueSink {
public:
    virtual ~IValueSink() = default;
    virtual void Null() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Int(std::int64_t value) = 0;
    virtual void UInt(std::uint64_t value) = 0;
    virtual void Double(double value) = 0;
    virtual void String(std::string_view value) = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
    virtual void BeginMap() = 0;
    /// The key of the next map member.
    virtual void MapKey(std::string_view key) = 0;
    virtual void EndMap() = 0;
    virtual void Json(const nlohmann::ordered_json& value) = 0;
};

} // namespace Engine
