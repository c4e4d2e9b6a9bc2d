#pragma once

// Include only in .cpp files that define field lists: it brings the JSON library.

#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"

namespace Engine {

/// A consumable id field is authored as the GUID of its id asset (or null) and holds the asset's
/// shared id.
template <>
struct Codec<std::shared_ptr<Tarnvale::Consumables::ConsumablePersistenceId>> {
    using Id = Tarnvale::Consumables::ConsumablePersistenceId;
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::shared_ptr<Id>& out, const Json& j, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected a consumable id asset GUID or null");
        const std::string guid = j.get<std::string>();
        auto asset = std::dynamic_pointer_cast<Tarnvale::Consumables::ConsumablePersistenceIdAsset>(ctx.FindAsset(guid));
        if (!asset)
            ctx.Fail("asset " + guid + " is not a consumable id");
        out = asset->Id();
    }
    static void Write(const std::shared_ptr<Id>& v, Json& j) {
        if (v)
            j = v->ToString();
        else
            j = nullptr;
    }
};

} // namespace Engine
