#pragma once

// Include only in .cpp files that define field lists: it brings the JSON library.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"
#include "game/core/ids/NamedIdAsset.h"
#include "game/core/ids/NamedScriptableId.h"

namespace Engine {

/// A named id field (a sound id, an effect id) is authored as the GUID of its id asset, or null
/// for none (the empty id).
template <typename TId>
struct Codec<TId, std::enable_if_t<std::is_base_of_v<Tarnvale::Core::NamedScriptableId, TId>>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(TId& out, const Json& j, ReadContext& ctx) {
        out = TId();
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected an id asset GUID or null");
        auto asset = std::dynamic_pointer_cast<Tarnvale::Core::NamedIdAsset<TId>>(ctx.FindAsset(j.get<std::string>()));
        if (!asset)
            ctx.Fail("asset " + j.get<std::string>() + " is not an id of the expected kind");
        out = asset->Id();
    }
    static void Write(const TId& v, Json& j) {
        if (v.IsEmpty())
            j = nullptr;
        else
            j = v.ToString();
    }
};

/// The shared form of a named id (the key of a pool binding): null for null, else the id read as
/// above.
template <typename TId>
struct Codec<std::shared_ptr<TId>, std::enable_if_t<std::is_base_of_v<Tarnvale::Core::NamedScriptableId, TId>>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::shared_ptr<TId>& out, const Json& j, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null())
            return;
        auto id = std::make_shared<TId>();
        Codec<TId>::Read(*id, j, ctx);
        out = std::move(id);
    }
    static void Write(const std::shared_ptr<TId>& v, Json& j) {
        if (v)
            Codec<TId>::Write(*v, j);
        else
            j = nullptr;
    }
};

} // namespace Engine
