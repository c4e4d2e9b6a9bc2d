#pragma once

// Include only in .cpp files that define field lists: it brings the JSON library.

#include <memory>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Engine {

/// A world-object id field is authored as the GUID of its id asset (or null) and holds the
/// asset's shared id.
template <typename TId>
struct Codec<std::shared_ptr<TId>, std::enable_if_t<std::is_base_of_v<Tarnvale::World::WorldObjectId, TId>>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::shared_ptr<TId>& out, const Json& j, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected a world object id asset GUID or null");
        auto asset = std::dynamic_pointer_cast<Tarnvale::World::WorldObjectIdAsset>(ctx.FindAsset(j.get<std::string>()));
        if (!asset)
            ctx.Fail("asset " + j.get<std::string>() + " is not a world object id");
        out = std::dynamic_pointer_cast<TId>(asset->Id());
        if (!out)
            ctx.Fail("asset " + j.get<std::string>() + " is not of the expected id type");
    }
    static void Write(const std::shared_ptr<TId>& v, Json& j) {
        if (v)
            j = v->ToString();
        else
            j = nullptr;
    }
};

} // namespace Engine
