#pragma once

#include <optional>

#include "engine/reflect/FieldCodec.h"

// A saved member that can be null (a text or list that was never set) is a std::optional: it
// writes null when empty and reads null back as empty.
namespace Engine {

template <typename V>
struct Codec<std::optional<V>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::optional<V>& out, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        V value{};
        Codec<V>::Read(value, j, ctx);
        out = std::move(value);
    }
    static void Write(const std::optional<V>& v, Json& j) {
        if (v)
            Codec<V>::Write(*v, j);
        else
            j = nullptr;
    }
};

} // namespace Engine
