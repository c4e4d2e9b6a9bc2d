#pragma once

// Include only in .cpp files that define field lists: it brings the JSON library.

#include <memory>

#include "engine/reflect/FieldCodec.h"
#include "game/combat/creatures/EnemySkinId.h"

namespace Engine {

/// An enemy skin id field is authored as the GUID of its id asset (or null) and holds the asset's
/// shared id.
template <>
struct Codec<std::shared_ptr<Tarnvale::Gameplay::Combat::EnemySkinId>> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(std::shared_ptr<Tarnvale::Gameplay::Combat::EnemySkinId>& out, const Json& j, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected an enemy skin id asset GUID or null");
        auto asset = std::dynamic_pointer_cast<Tarnvale::Gameplay::Combat::EnemySkinIdAsset>(
            ctx.FindAsset(j.get<std::string>()));
        if (!asset)
            ctx.Fail("asset " + j.get<std::string>() + " is not an enemy skin id");
        out = asset->Id();
    }
    static void Write(const std::shared_ptr<Tarnvale::Gameplay::Combat::EnemySkinId>& v, Json& j) {
        if (v)
            j = v->ToString();
        else
            j = nullptr;
    }
};

} // namespace Engine
