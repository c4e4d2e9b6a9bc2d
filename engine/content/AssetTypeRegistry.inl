#pragma once

#include "engine/reflect/FieldCodec.h"

namespace Engine {

template <typename A>
void AssetTypeRegistry::Register(const std::string& name) {
    static_assert(std::is_base_of_v<DataAsset, A>, "A must derive from Engine::DataAsset");
    Entry entry;
    entry.name = name;
    entry.create = []() -> std::shared_ptr<DataAsset> { return std::make_shared<A>(); };
    if constexpr (HasFieldList<A>) {
        entry.read = [](DataAsset& a, const Json& j, ReadContext& ctx) {
            A::Fields().Read(static_cast<A&>(a), j, ctx, {"type", "guid"});
            // A type that checks or builds from its fields as a whole does it here, so its errors
            // name the file.
            if constexpr (requires(A& asset) { asset.AfterRead(ctx); })
                static_cast<A&>(a).AfterRead(ctx);
        };
    } else {
        entry.read = [](DataAsset&, const Json& j, ReadContext& ctx) {
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "type" && it.key() != "guid") {
                    ReadScope scope(ctx, it.key());
                    ctx.Fail("the asset type has no field '" + it.key() + "'");
                }
        };
    }
    Add(std::move(entry));
}

} // namespace Engine
