#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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
    /// One field: its names and marks, and how to reach it. A field is a member pointer and one
    /// shared table of functions per value type, not a set of callables per field: every Field
    /// line of every list would otherwise cost its own instantiations.
    class Entry : public FieldInfo {
    public:
        void Read(T& object, const Json& j, ReadContext& ctx) const { _ops->read(*this, object, j, ctx); }
        void Write(const T& object, Json& j) const { _ops->write(*this, object, j); }
        /// Hands the value to the sink as the tokens of the JSON Write gives.
        void Emit(const T& object, IValueSink& sink) const { _ops->emit(*this, object, sink); }
        void Remap(T& object, const CopyMap& map) const {
            if (_ops->remap)
                _ops->remap(*this, object, map);
        }
        /// Hands the typed value to the visitor (VisitOther for kinds without a typed form).
        void Visit(T& object, IFieldVisitor& visitor) const { _ops->visit(*this, object, visitor); }

    private:
        friend class FieldList;
        struct Ops {
            void (*read)(const Entry&, T&, const Json&, ReadContext&);
            void (*write)(const Entry&, const T&, Json&);
            void (*emit)(const Entry&, const T&, IValueSink&);
            void (*remap)(const Entry&, T&, const CopyMap&);
            void (*visit)(const Entry&, T&, IFieldVisitor&);
        };
        const Ops* _ops = nullptr;
        /// The member pointer (V T::*), by value.
        unsigned char _member[sizeof(std::ptrdiff_t)] = {};
        /// A field taken from a base class: that class's entry.
        std::shared_ptr<const void> _base;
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
        static_assert(sizeof member <= sizeof(Entry::_member), "a data member pointer fits the entry");
        Entry e;
        e.name = std::move(name);
        e.kind = C::Kind;
        (Apply(e, options), ...);
        e._ops = &kMemberOps<C, V>;
        std::memcpy(e._member, &member, sizeof member);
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
            e._ops = &kBaseOps<B>;
            e._base = std::make_shared<const typename FieldList<B>::Entry>(b);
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
            e->Read(object, it.value(), ctx);
        }
    }
    /// Every field under its JSON key, in declaration order.
    Json Write(const T& object) const {
        Json j = Json::object();
        for (const auto& e : _entries)
            e.Write(object, j[e.name]);
        return j;
    }
    /// What Write gives, as tokens: every field under its JSON key, in declaration order.
    void Emit(const T& object, IValueSink& sink) const {
        sink.BeginMap();
        for (const auto& e : _entries) {
            sink.MapKey(e.name);
            e.Emit(object, sink);
        }
        sink.EndMap();
    }
    /// The saved fields under their save keys, in declaration order.
    Json WriteSaved(const T& object) const {
        Json j = Json::object();
        for (const auto& e : _entries)
            if (e.IsSaved())
                e.Write(object, j[e.SaveKey()]);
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
                e->Read(object, it.value(), ctx);
            }
    }
    /// Points reference fields of a copy into the copied tree.
    void Remap(T& object, const CopyMap& map) const {
        for (const auto& e : _entries)
            e.Remap(object, map);
    }
    /// Hands every field to the visitor, in declaration order.
    void Visit(T& object, IFieldVisitor& visitor) const {
        for (const auto& e : _entries)
            e.Visit(object, visitor);
    }

private:
    static void Apply(Entry& e, FieldFlag flag) { e.flags = e.flags | flag; }
    static void Apply(Entry& e, SaveAs saveAs) { e.saveName = std::move(saveAs.name); }

    template <typename V>
    static V T::*MemberOf(const Entry& e) {
        V T::*member = nullptr;
        std::memcpy(&member, e._member, sizeof member);
        return member;
    }

    template <typename C, typename V>
    static void ReadMember(const Entry& e, T& o, const Json& j, ReadContext& ctx) {
        C::Read(o.*MemberOf<V>(e), j, ctx);
    }
    template <typename C, typename V>
    static void WriteMember(const Entry& e, const T& o, Json& j) {
        C::Write(o.*MemberOf<V>(e), j);
    }
    template <typename C, typename V>
    static void EmitMember(const Entry& e, const T& o, IValueSink& sink) {
        EmitValue<V, C>(o.*MemberOf<V>(e), sink);
    }
    template <typename C, typename V>
    static void RemapMember(const Entry& e, T& o, const CopyMap& map) {
        C::Remap(o.*MemberOf<V>(e), map);
    }
    // A list the visitor has a typed form for, written by the list codec itself (a field with a
    // codec of its own may write it otherwise).
    template <typename C, typename V>
    static constexpr bool kPlainList =
        std::is_same_v<C, Codec<V>> &&
        (std::is_same_v<V, std::vector<int>> || std::is_same_v<V, std::vector<int64_t>> ||
         std::is_same_v<V, std::vector<float>> || std::is_same_v<V, std::vector<double>> ||
         std::is_same_v<V, std::vector<std::string>>);
    template <typename C, typename V>
    static void VisitMember(const Entry& e, T& o, IFieldVisitor& visitor) {
        if constexpr (kPlainList<C, V>)
            visitor.VisitList(e, o.*MemberOf<V>(e));
        else if constexpr (C::Kind == FieldKind::Other)
            visitor.VisitOther(e);
        else
            visitor.Visit(e, o.*MemberOf<V>(e));
    }
    template <typename C, typename V>
    static constexpr auto RemapOf() {
        if constexpr (requires(V& v, const CopyMap& m) { C::Remap(v, m); })
            return &RemapMember<C, V>;
        else
            return static_cast<void (*)(const Entry&, T&, const CopyMap&)>(nullptr);
    }
    template <typename C, typename V>
    static constexpr typename Entry::Ops kMemberOps = {&ReadMember<C, V>, &WriteMember<C, V>, &EmitMember<C, V>,
                                                         RemapOf<C, V>(), &VisitMember<C, V>};

    template <typename B>
    static const typename FieldList<B>::Entry& BaseOf(const Entry& e) {
        return *static_cast<const typename FieldList<B>::Entry*>(e._base.get());
    }
    template <typename B>
    static void ReadBase(const Entry& e, T& o, const Json& j, ReadContext& ctx) {
        BaseOf<B>(e).Read(static_cast<B&>(o), j, ctx);
    }
    template <typename B>
    static void WriteBase(const Entry& e, const T& o, Json& j) {
        BaseOf<B>(e).Write(static_cast<const B&>(o), j);
    }
    template <typename B>
    static void EmitBase(const Entry& e, const T& o, IValueSink& sink) {
        BaseOf<B>(e).Emit(static_cast<const B&>(o), sink);
    }
    template <typename B>
    static void RemapBase(const Entry& e, T& o, const CopyMap& map) {
        BaseOf<B>(e).Remap(static_cast<B&>(o), map);
    }
    template <typename B>
    static void VisitBase(const Entry& e, T& o, IFieldVisitor& visitor) {
        BaseOf<B>(e).Visit(static_cast<B&>(o), visitor);
    }
    template <typename B>
    static constexpr typename Entry::Ops kBaseOps = {&ReadBase<B>, &WriteBase<B>, &EmitBase<B>, &RemapBase<B>,
                                                       &VisitBase<B>};

    std::string _typeName;
    std::vector<Entry> _entries;
};

} // namespace Engine
