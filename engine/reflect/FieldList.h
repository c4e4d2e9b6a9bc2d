#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace Engine {

/// The one list of a type's fields, in declaration order: JSON key, member, save name and marks.
/// Defined once per type, in its .cpp, one line per field; defaults are the members' initialisers,
/// written as named constants at the top of that file:
///
///   const FieldList<Mover>& Mover::Fields() {
///       static const FieldList<Mover> fields = FieldList<Mover>("Mover")
///           .Field("_speed", &Mover::_speed)
///           .Field("_target", &Mover::_target)
///           .Field("Value", &Mover::_value, SaveAs{"V"})
///           .Field("Changed", &Mover::_changed, FieldFlag::Public | FieldFlag::NotSaved);
///       return fields;
///   }
///
/// The same list reads authored content (Read: every key must be a field, every value of the
/// field's shape), writes JSON (floats keep their shortest text), serves save files (WriteSaved /
/// ReadSaved apply the save-file member rules: public or save-named, not marked not-saved, in
/// declaration order; unknown names are ignored when reading), remaps references of copies, and
/// hands typed values to a visitor.
template <typename T>
class FieldList {
public:
    struct Entry : FieldInfo {
        std::function<void(T&, const Json&, ReadContext&)> read;
        std::function<void(const T&, Json&)> write;
        std::function<void(T&, const CopyMap&)> remap;
        std::function<void(T&, IFieldVisitor&, const FieldInfo&)> visit;
    };

    explicit FieldList(std::string typeName) : _typeName(std::move(typeName)) {}

    /// Adds a field. `options` are FieldFlag values and at most one SaveAs.
    template <typename V, typename... Options>
    FieldList&& Field(std::string name, V T::*member, Options... options) && {
        return std::move(*this).template FieldWith<Codec<V>>(std::move(name), member, options...);
    }

    /// Adds a field read and written by codec `C` instead of the value type's own (a field that
    /// must tolerate what the type's codec refuses). `C` has the members of a Codec<V>.
    template <typename C, typename V, typename... Options>
    FieldList&& FieldWith(std::string name, V T::*member, Options... options) && {
        Entry e;
        e.name = std::move(name);
        e.kind = C::Kind;
        (Apply(e, options), ...);
        e.read = [member](T& o, const Json& j, ReadContext& ctx) { C::Read(o.*member, j, ctx); };
        e.write = [member](const T& o, Json& j) { C::Write(o.*member, j); };
        if constexpr (requires(V& v, const CopyMap& m) { C::Remap(v, m); })
            e.remap = [member](T& o, const CopyMap& m) { C::Remap(o.*member, m); };
        e.visit = [member](T& o, IFieldVisitor& visitor, const FieldInfo& info) {
            if constexpr (C::Kind == FieldKind::Other)
                visitor.VisitOther(info);
            else
                visitor.Visit(info, o.*member);
        };
        _entries.push_back(std::move(e));
        return std::move(*this);
    }

    /// Puts the fields of a base class first (a derived type's list starts with its base's).
    template <typename B>
    FieldList&& Base(const FieldList<B>& base) && {
        static_assert(std::is_base_of_v<B, T>);
        for (const auto& b : base.Entries()) {
            Entry e;
            static_cast<FieldInfo&>(e) = b;
            e.read = [r = b.read](T& o, const Json& j, ReadContext& ctx) { r(o, j, ctx); };
            e.write = [w = b.write](const T& o, Json& j) { w(o, j); };
            if (b.remap)
                e.remap = [m = b.remap](T& o, const CopyMap& map) { m(o, map); };
            e.visit = [v = b.visit](T& o, IFieldVisitor& visitor, const FieldInfo& info) { v(o, visitor, info); };
            _entries.push_back(std::move(e));
        }
        return std::move(*this);
    }

    const std::string& TypeName() const { return _typeName; }
    const std::vector<Entry>& Entries() const { return _entries; }
    /// The field with that JSON key, or null.
    const Entry* Find(std::string_view name) const {
        for (const auto& e : _entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }
    /// The saved field with that save key, or null.
    const Entry* FindSaved(std::string_view saveKey) const {
        for (const auto& e : _entries)
            if (e.IsSaved() && e.SaveKey() == saveKey)
                return &e;
        return nullptr;
    }

    /// Reads authored JSON: `j` must be an object; every key outside `ignoredKeys` must name a
    /// field; absent fields keep their values. Errors name the file and path (ReadContext).
    void Read(T& object, const Json& j, ReadContext& ctx, std::initializer_list<std::string_view> ignoredKeys = {}) const {
        if (!j.is_object())
            ctx.Fail("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(ignoredKeys.begin(), ignoredKeys.end(), it.key()) != ignoredKeys.end())
                continue;
            ReadScope scope(ctx, it.key());
            const Entry* e = Find(it.key());
            if (!e)
                ctx.Fail(_typeName + " has no field '" + it.key() + "'");
            e->read(object, it.value(), ctx);
        }
    }
    /// Every field under its JSON key, in declaration order.
    Json Write(const T& object) const {
        Json j = Json::object();
        for (const auto& e : _entries)
            e.write(object, j[e.name]);
        return j;
    }
    /// The saved fields under their save keys, in declaration order.
    Json WriteSaved(const T& object) const {
        Json j = Json::object();
        for (const auto& e : _entries)
            if (e.IsSaved())
                e.write(object, j[e.SaveKey()]);
        return j;
    }
    /// Reads save-file members: known save keys are set, others ignored, absent ones kept.
    /// A value of the wrong shape throws FormatException.
    void ReadSaved(T& object, const Json& j, ReadContext& ctx) const {
        if (!j.is_object())
            ctx.Fail("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (const Entry* e = FindSaved(it.key())) {
                ReadScope scope(ctx, it.key());
                e->read(object, it.value(), ctx);
            }
    }
    /// Points reference fields of a copy into the copied tree.
    void Remap(T& object, const CopyMap& map) const {
        for (const auto& e : _entries)
            if (e.remap)
                e.remap(object, map);
    }
    /// Hands every field to the visitor, in declaration order.
    void Visit(T& object, IFieldVisitor& visitor) const {
        for (const auto& e : _entries)
            e.visit(object, visitor, e);
    }

private:
    static void Apply(Entry& e, FieldFlag flag) { e.flags = e.flags | flag; }
    static void Apply(Entry& e, SaveAs saveAs) { e.saveName = std::move(saveAs.name); }

    std::string _typeName;
    std::vector<Entry> _entries;
};

} // namespace Engine
