#pragma once

#include "engine/reflect/FieldCodec.h"

namespace Engine {

template <typename T>
void ComponentTypeRegistry::Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from Engine::Component");
    ComponentTypeInfo& info = ComponentTypeOf<T>();
    info.name = name;
    Entry entry;
    entry.name = name;
    entry.info = &info;
    entry.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    if constexpr (HasFieldList<T>) {
        info.remapFields = [](Component& c, const CopyMap& map) { T::Fields().Remap(static_cast<T&>(c), map); };
        entry.read = [](Component& c, const Json& j, ReadContext& ctx) {
            T::Fields().Read(static_cast<T&>(c), j, ctx, {"type", "enabled"});
        };
    } else {
        entry.read = [](Component&, const Json& j, ReadContext& ctx) {
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "type" && it.key() != "enabled") {
                    ReadScope scope(ctx, it.key());
                    ctx.Fail(ComponentTypeOf<T>().name + " has no field '" + it.key() + "'");
                }
        };
    }
    Add(std::move(entry));
}

} // namespace Engine
