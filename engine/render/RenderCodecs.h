#pragma once

// Field codecs for the render types: named enums, plus the UI's colour codec. Include only in .cpp
// files that define field lists (it brings nlohmann).

#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/UiCodecs.h" // colours

namespace Engine {

/// Reads and writes an enum by the names in `E`'s table: `static constexpr std::pair<E, const
/// char*> Names[]` in a traits struct `EnumNames<E>`.
template <typename E>
struct EnumNames;

template <typename E>
struct NamedEnumCodec {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(E& out, const Json& j, ReadContext& ctx) {
        if (!j.is_string())
            ctx.Fail("expected one of " + Choices());
        const std::string text = j.get<std::string>();
        for (const auto& [value, name] : EnumNames<E>::Names)
            if (text == name) {
                out = value;
                return;
            }
        ctx.Fail("unknown value \"" + text + "\", expected one of " + Choices());
    }
    static void Write(const E& v, Json& j) {
        for (const auto& [value, name] : EnumNames<E>::Names)
            if (value == v) {
                j = name;
                return;
            }
        j = nullptr;
    }
    static std::string Choices() {
        std::string all;
        for (const auto& [value, name] : EnumNames<E>::Names)
            all += (all.empty() ? "" : ", ") + std::string(name);
        return all;
    }
};

} // namespace Engine
