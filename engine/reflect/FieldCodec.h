/*
 * Converts field values between C++ and JSON, with the codec chosen at compile time from the
 * value's type. Read checks the JSON and fills an existing value, Write builds JSON, and Emit,
 * where a codec has it, sends the same content to a sink as tokens. Containers and nested records
 * call the codecs of their parts, so support for a type carries over to lists and maps of it.
 * Object pointers are filled in later through ReadContext, which is why containers must keep their
 * elements at fixed addresses once reading starts. Remap adjusts pointers through a CopyMap.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FloatText.h"
#include "engine/reflect/ReadContext.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"

namespace Engine {

using Json = nlohmann::ordered_json;

/// A reference to an object template, authored as the template's name.
struct TemplateRef {
    // Filled from the name by the codec's Read; the name is kept beside it so that Write can give
    // back the authored text.
    GameObject* root = nullptr;
    std::string name;
};

/// How one value type reads from and writes to JSON. Specialised below for the value types
/// field lists carry; a type with a static `Fields()` field list is a nested record (an object).
template <typename V, typename Enable = void>
struct Codec;

template <typename T>
concept HasFieldList = requires { T::Fields(); };

namespace CodecDetail {
inline const char* JsonTypeName(const Json& j) {
    return j.type_name();
}
} // namespace CodecDetail

/// Hands `v` to the sink as the tokens of the JSON codec `C` writes: through the codec's Emit,
/// or, for a codec without one, by writing the JSON and handing that over.
template <typename V, typename C = Codec<V>>
void EmitValue(const V& v, IValueSink& sink) {
    // Codecs for object pointers, asset references and templates have no Emit, so their values
    // take the JSON route. Passing C explicitly allows a codec other than the type's default one.
    if constexpr (requires { C::Emit(v, sink); }) {
        C::Emit(v, sink);
    } else {
        Json j;
        C::Write(v, j);
        sink.Json(j);
    }
}

template <>
struct Codec<bool> {
    static constexpr FieldKind Kind = FieldKind::Bool;
    static void Read(bool& out, const Json& j, ReadContext& ctx) {
        // Strict by type: 0 and 1 are not taken as booleans. Here and in the other codecs, the
        // lines after a Fail call rely on it not returning.
        if (!j.is_boolean())
            ctx.Fail("expected true or false");
        out = j.get<bool>();
    }
    static void Write(const bool& v, Json& j) { j = v; }
    static void Emit(const bool& v, IValueSink& sink) { sink.Bool(v); }
};

template <typename I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    // Widths up to four bytes count as Int, including unsigned 32-bit; wider ones are Int64.
    static constexpr FieldKind Kind = sizeof(I) > 4 ? FieldKind::Int64 : FieldKind::Int;
    static void Read(I& out, const Json& j, ReadContext& ctx) {
        if (!j.is_number_integer())
            ctx.Fail("expected an integer");
        // Parsed non-negative integers are stored as unsigned, so this branch handles them and
        // covers the full uint64_t range. For int8_t, 200 exceeds 127 and fails here.
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                ctx.Fail("integer out of range");
            out = static_cast<I>(u);
            return;
        }
        const auto v = j.get<int64_t>();
        // Mostly negative numbers arrive here, as well as signed values set from code. For
        // uint8_t, -1 is below 0 and fails. The upper bound is compared as unsigned because the
        // maximum of uint64_t does not fit int64_t, and v > 0 guards that cast: -1 would otherwise
        // turn into a huge number and be refused for every signed type.
        if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
            ctx.Fail("integer out of range");
        out = static_cast<I>(v);
    }
    static void Write(const I& v, Json& j) { j = v; }
    static void Emit(const I& v, IValueSink& sink) {
        if constexpr (std::is_signed_v<I>)
            sink.Int(static_cast<int64_t>(v));
        else
            sink.UInt(static_cast<uint64_t>(v));
    }
};

template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    using U = std::underlying_type_t<E>;
    static void Read(E& out, const Json& j, ReadContext& ctx) {
        // Enums are authored as their numbers, and the range check is that of the underlying type.
        // Whether the number matches a named enumerator is not checked.
        U raw{};
        Codec<U>::Read(raw, j, ctx);
        out = static_cast<E>(raw);
    }
    static void Write(const E& v, Json& j) { j = static_cast<U>(v); }
    static void Emit(const E& v, IValueSink& sink) { Codec<U>::Emit(static_cast<U>(v), sink); }
};

template <>
struct Codec<float> {
    static constexpr FieldKind Kind = FieldKind::Float;
    static void Read(float& out, const Json& j, ReadContext& ctx) {
        if (!j.is_number())
            ctx.Fail("expected a number");
        // A text past the float range parses as a huge or infinite double; no member wants that.
        // Up to the limit a value still rounds to the largest float (its own shortest text is above it).
        constexpr double kLimit = 0x1.ffffffp+127;
        // The largest float is about 3.40282347e38 and its shortest text, 3.4028235e38, parses
        // slightly above it. That is still under kLimit, about 3.40282357e38, so it is accepted
        // and rounds back down, while 3.5e38 is refused.
        const double value = j.get<double>();
        if (!std::isfinite(value))
            ctx.Fail("expected a finite number");
        if (std::fabs(value) >= kLimit)
            ctx.Fail("number out of range");
        out = static_cast<float>(value);
    }
    /// Keeps the float's shortest round-trip text in the written JSON.
    static void Write(const float& v, Json& j) { j = FloatText::ToJsonNumber(v); }
    // Widening the float directly would turn 0.1f into 0.10000000149011612. Using ToJsonNumber as
    // Write does keeps both outputs the same.
    static void Emit(const float& v, IValueSink& sink) { sink.Double(FloatText::ToJsonNumber(v)); }
};

template <>
struct Codec<double> {
    static constexpr FieldKind Kind = FieldKind::Double;
    static void Read(double& out, const Json& j, ReadContext& ctx) {
        // Integers are numbers too, so an authored 3 reads as 3.0.
        if (!j.is_number())
            ctx.Fail("expected a number");
        const double value = j.get<double>();
        if (!std::isfinite(value))
            ctx.Fail("expected a finite number");
        out = value;
    }
    static void Write(const double& v, Json& j) { j = v; }
    static void Emit(const double& v, IValueSink& sink) { sink.Double(v); }
};

template <>
struct Codec<std::string> {
    static constexpr FieldKind Kind = FieldKind::String;
    static void Read(std::string& out, const Json& j, ReadContext& ctx) {
        if (!j.is_string())
            ctx.Fail("expected a string");
        out = j.get<std::string>();
    }
    static void Write(const std::string& v, Json& j) { j = v; }
    static void Emit(const std::string& v, IValueSink& sink) { sink.String(v); }
};

/// Vectors are objects {"x", "y"[, "z"[, "w"]]}; missing members keep their values.
template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr FieldKind Kind = FieldKind::Other;
    static constexpr const char* Names[4] = {"x", "y", "z", "w"};
    static void Read(V& out, const Json& j, ReadContext& ctx) {
        if (!j.is_object())
            ctx.Fail("expected an object with x, y" + std::string(N > 2 ? ", z" : "") + (N > 3 ? ", w" : ""));
        // Members not in the JSON leave out as it was: {"y": 2} read over (1, 1, 1) gives (1, 2,
        // 1). Other member names are ignored.
        for (int i = 0; i < N; ++i)
            if (auto it = j.find(Names[i]); it != j.end()) {
                ReadScope scope(ctx, std::string(Names[i]));
                Codec<float>::Read(out[i], *it, ctx);
            }
    }
    static void Write(const V& v, Json& j) {
        // Json is the ordered variant, so members stay in the order x, y, z, w in which this loop
        // inserts them, matching Emit.
        j = Json::object();
        for (int i = 0; i < N; ++i)
            Codec<float>::Write(v[i], j[Names[i]]);
    }
    static void Emit(const V& v, IValueSink& sink) {
        sink.BeginMap();
        for (int i = 0; i < N; ++i) {
            sink.MapKey(Names[i]);
            Codec<float>::Emit(v[i], sink);
        }
        sink.EndMap();
    }
};

/// Rotations are authored as Euler angles in degrees (Rotation.h's order).
template <>
struct Codec<glm::quat> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(glm::quat& out, const Json& j, ReadContext& ctx) {
        // Starts from zero rather than from the rotation already in out, so a missing angle means
        // 0 degrees: {"y": 90} gives (0, 90, 0) whatever was there before. This differs from plain
        // vectors, which keep their old members.
        glm::vec3 euler(0.0f);
        Codec<glm::vec3>::Read(euler, j, ctx);
        out = Rotation::Euler(euler);
    }
    static void Write(const glm::quat& v, Json& j) { Codec<glm::vec3>::Write(Rotation::ToEuler(v), j); }
    static void Emit(const glm::quat& v, IValueSink& sink) { Codec<glm::vec3>::Emit(Rotation::ToEuler(v), sink); }
};

template <typename V>
struct Codec<std::vector<V>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::vector<V>& out, const Json& j, ReadContext& ctx) {
        if (!j.is_array())
            ctx.Fail("expected an array");
        // Clearing first makes every element start fresh, so members missing in the JSON get
        // defaults and not leftovers from the old list. The full size is set before any element is
        // read because a deferred object reference holds the address of its element; growing the
        // vector during the loop could move it.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadScope scope(ctx, i);
            Codec<V>::Read(out[i], j[i], ctx);
        }
    }
    static void Write(const std::vector<V>& v, Json& j) {
        j = Json::array();
        // The reference from emplace_back is used up within the step, before the next append can
        // move the array's elements.
        for (const auto& item : v)
            Codec<V>::Write(item, j.emplace_back());
    }
    static void Emit(const std::vector<V>& v, IValueSink& sink) {
        sink.BeginArray();
        for (const auto& item : v)
            EmitValue<V>(item, sink);
        sink.EndArray();
    }
    static void Remap(std::vector<V>& v, const CopyMap& map) {
        // Does nothing for element types whose codec has no Remap, such as numbers and strings, so
        // a caller can use it on any list.
        if constexpr (requires(V& x, const CopyMap& m) { Codec<V>::Remap(x, m); })
            for (auto& item : v)
                Codec<V>::Remap(item, map);
    }
};

/// Dictionaries are objects keyed by the key's text (an int key 3 becomes "3").
template <typename K, typename V>
struct Codec<std::map<K, V>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::map<K, V>& out, const Json& j, ReadContext& ctx) {
        if (!j.is_object())
            ctx.Fail("expected an object");
        // The JSON replaces the old entries; nothing is merged.
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadScope scope(ctx, it.key());
            K key{};
            if constexpr (std::is_same_v<K, std::string>) {
                key = it.key();
            } else {
                static_assert(std::is_integral_v<K>, "map keys are text or integers");
                try {
                    size_t used = 0;
                    // stoll stops at the first character that is not part of the number, so "3x"
                    // gives 3 with used at 1. Comparing used with the key's length of 2 catches
                    // this. Text without a number, or too large for long long, throws by itself
                    // and ends in the same failure.
                    const long long parsed = std::stoll(it.key(), &used);
                    if (used != it.key().size())
                        throw std::invalid_argument("trailing text");
                    key = static_cast<K>(parsed);
                } catch (const std::exception&) {
                    ctx.Fail("expected an integer key");
                }
            }
            // Entries of a std::map stay at their address when others are added, so a deferred
            // object reference into out[key] remains valid while the loop goes on.
            Codec<V>::Read(out[key], it.value(), ctx);
        }
    }
    static void Write(const std::map<K, V>& v, Json& j) {
        j = Json::object();
        // Runs in the map's key order, so integer keys come out by value, 2 before 10, and not in
        // text order.
        for (const auto& [key, value] : v) {
            std::string text;
            if constexpr (std::is_same_v<K, std::string>)
                text = key;
            else
                text = std::to_string(key);
            Codec<V>::Write(value, j[text]);
        }
    }
    static void Emit(const std::map<K, V>& v, IValueSink& sink) {
        sink.BeginMap();
        for (const auto& [key, value] : v) {
            if constexpr (std::is_same_v<K, std::string>) {
                sink.MapKey(key);
            } else if constexpr (std::is_same_v<K, bool>) {
                // std::to_chars does not accept bool, so these keys go through to_string and
                // become "0" or "1", as in Write.
                sink.MapKey(std::to_string(key));
            } else {
                // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the
                // conversion cannot run out of room and its error code need not be looked at.
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, key).ptr;
                sink.MapKey(std::string_view(digits, static_cast<size_t>(end - digits)));
            }
            EmitValue<V>(value, sink);
        }
        sink.EndMap();
    }
};

/// Object references: the object path inside the same file ("Camp/Sawmill"), or null. A
/// pointer to a component type takes that object's first component of the type.
template <typename P>
struct Codec<P*, std::enable_if_t<std::is_base_of_v<Component, P> || std::is_same_v<P, GameObject>>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(P*& out, const Json& j, ReadContext& ctx) {
        // Cleared at once, so the pointer is null, not stale, until the deferred lambda fills it.
        out = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected an object path or null");
        // Built now because the lambda runs outside this read, when ctx may no longer stand at
        // this field. For the same reason the lambda throws with this text and does not call
        // ctx.Fail.
        const std::string where = ctx.FileName() + ": " + ctx.Path();
        const std::string path = j.get<std::string>();
        // Captures out by reference and the texts by value: the pointer being filled must stay at
        // its address until the lambda has run. The lambda uses object without a null test, so it
        // has to be given an existing one.
        ctx.DeferObjectReference(path, [&out, where, path](GameObject* object) {
            if constexpr (std::is_same_v<P, GameObject>) {
                out = object;
            } else {
                out = object->GetComponent<P>();
                if (!out)
                    throw FormatException(where + ": object '" + path + "' has no component of the expected type");
            }
        });
    }
    static void Write(P* const& v, Json& j) {
        if (!v) {
            j = nullptr;
            return;
        }
        // A component is written as the path of the object that carries it; its type is not
        // stored, since the field's own type supplies it on reading.
        if constexpr (std::is_same_v<P, GameObject>)
            j = v->Path();
        else
            j = v->GetGameObject()->Path();
    }
    static void Remap(P*& v, const CopyMap& map) { v = map.MapAs(v); }
};

/// Data asset references: the asset's GUID, or null.
template <typename A>
struct Codec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<DataAsset, A>>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::shared_ptr<A>& out, const Json& j, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected an asset GUID or null");
        std::shared_ptr<DataAsset> asset = ctx.FindAsset(j.get<std::string>());
        // The cast shares ownership with the asset found and gives null when the asset is of
        // another type, which is then reported as a failure.
        out = std::dynamic_pointer_cast<A>(asset);
        if (!out)
            ctx.Fail("asset " + j.get<std::string>() + " is not of the expected type");
    }
    static void Write(const std::shared_ptr<A>& v, Json& j) {
        if (v)
            j = v->Guid();
        else
            j = nullptr;
    }
};

template <>
struct Codec<TemplateRef> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(TemplateRef& out, const Json& j, ReadContext& ctx) {
        // Resets both members first, so a JSON null clears an earlier reference completely.
        out = TemplateRef{};
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected a template name or null");
        out.name = j.get<std::string>();
        out.root = ctx.FindTemplate(out.name);
    }
    static void Write(const TemplateRef& v, Json& j) {
        // A name whose root is null is still written, so it survives a read and write.
        if (v.root || !v.name.empty())
            j = v.name;
        else
            j = nullptr;
    }
};

/// A template held as its root object but authored as the template's name, or null (for
/// FieldList::FieldWith): pools and the like keep a plain object pointer to what they copy.
struct TemplateRootCodec {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(GameObject*& out, const Json& j, ReadContext& ctx) {
        // Borrows the TemplateRef codec for the checks and the lookup, then keeps the root alone.
        // The authored name is dropped here, so Write has to take it from the root object's own
        // Name().
        TemplateRef ref;
        Codec<TemplateRef>::Read(ref, j, ctx);
        out = ref.root;
    }
    static void Write(GameObject* const& v, Json& j) {
        if (v)
            j = v->Name();
        else
            j = nullptr;
    }
};

/// A list of templates held as their root objects, authored as an array of template names.
struct TemplateRootListCodec {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::vector<GameObject*>& out, const Json& j, ReadContext& ctx) {
        if (!j.is_array())
            ctx.Fail("expected an array of template names");
        // A null entry keeps its place in the list: ["A", null] gives two elements, the second a
        // null pointer, and Write puts null back there.
        out.assign(j.size(), nullptr);
        for (size_t i = 0; i < j.size(); ++i) {
            ReadScope scope(ctx, i);
            TemplateRootCodec::Read(out[i], j[i], ctx);
        }
    }
    static void Write(const std::vector<GameObject*>& v, Json& j) {
        j = Json::array();
        for (GameObject* root : v)
            TemplateRootCodec::Write(root, j.emplace_back());
    }
};

/// Nested records: any type with a static Fields() list reads and writes as an object.
template <HasFieldList R>
struct Codec<R> {
    static constexpr FieldKind Kind = FieldKind::Other;
    // Hands out itself to the record's field list, so nesting continues through whatever codecs
    // its fields use.
    static void Read(R& out, const Json& j, ReadContext& ctx) { R::Fields().Read(out, j, ctx); }
    static void Write(const R& v, Json& j) { j = R::Fields().Write(v); }
    static void Emit(const R& v, IValueSink& sink) { R::Fields().Emit(v, sink); }
    static void Remap(R& v, const CopyMap& map) { R::Fields().Remap(v, map); }
};

} // namespace Engine
