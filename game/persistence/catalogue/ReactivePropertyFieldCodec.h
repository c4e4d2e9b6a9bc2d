#pragma once

#include "engine/reflect/FieldCodec.h"
#include "engine/rx/ReactiveProperty.h"

// A saved member held in a reactive property (so views can watch it) saves its value alone; reading
// sets the value through the property, which tells its observers.
namespace Engine {

template <typename V> struct Codec<ReactiveProperty<V>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(ReactiveProperty<V>& out, const Json& j, ReadContext& ctx) {
        V value{};
        Codec<V>::Read(value, j, ctx);
        out.SetValue(value);
    }
    static void Write(const ReactiveProperty<V>& v, Json& j) { Codec<V>::Write(v.Value(), j); }
};

} // namespace Engine
