#pragma once

// Include only in the .cpp that registers a keyed pool: it brings the JSON library. The key type's
// own codec (an id asset's GUID, say) must be included by the same file.

#include <memory>
#include <type_traits>

#include "engine/reflect/FieldList.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/pools/InjectingKeyedTemplatePoolsStorageBehaviour.h"
#include "game/core/pools/KeyedTemplateBinding.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"

namespace Engine {

/// A binding is authored as {"_key": …, "_template": "TemplateName"}. An id key is its id asset's
/// GUID (read through the id's own shared-pointer codec) and may not be null; other keys read as
/// their own values.
template <typename TKey>
struct Codec<Tarnvale::Pools::KeyedTemplateBinding<TKey>> {
    using Binding = Tarnvale::Pools::KeyedTemplateBinding<TKey>;
    static constexpr FieldKind Kind = FieldKind::Other;
    static constexpr bool kIsId = std::is_base_of_v<Tarnvale::Core::ScriptableId, TKey>;

    static void Read(Binding& out, const Json& j, ReadContext& ctx) {
        if (!j.is_object())
            ctx.Fail("expected an object with _key and _template");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "_key" && it.key() != "_template") {
                ReadScope scope(ctx, it.key());
                ctx.Fail("a binding has no field '" + it.key() + "' (expected _key and _template)");
            }
        const auto key = j.find("_key");
        if (key == j.end())
            ctx.Fail("a binding needs a _key");
        {
            ReadScope scope(ctx, "_key");
            if constexpr (kIsId) {
                std::shared_ptr<TKey> id;
                Codec<std::shared_ptr<TKey>>::Read(id, *key, ctx);
                if (!id)
                    ctx.Fail("a binding's key may not be null");
                out._key = *id;
            } else {
                Codec<TKey>::Read(out._key, *key, ctx);
            }
        }
        out._template = nullptr;
        if (const auto templ = j.find("_template"); templ != j.end()) {
            ReadScope scope(ctx, "_template");
            TemplateRootCodec::Read(out._template, *templ, ctx);
        }
    }
    static void Write(const Binding& v, Json& j) {
        j = Json::object();
        if constexpr (kIsId)
            j["_key"] = v._key.ToString();
        else
            Codec<TKey>::Write(v._key, j["_key"]);
        TemplateRootCodec::Write(v._template, j["_template"]);
    }
};

} // namespace Engine

namespace Tarnvale::Pools {

template <typename TKey>
const Engine::FieldList<KeyedTemplatePoolsStorageBehaviour<TKey>>& KeyedTemplatePoolsStorageBehaviour<TKey>::Fields() {
    using S = KeyedTemplatePoolsStorageBehaviour<TKey>;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("KeyedTemplatePoolsStorageBehaviour")
                                                   .Field("_bindings", &S::_bindings)
                                                   .Field("_useInstantiateOnly", &S::_useInstantiateOnly)
                                                   .Field("_prewarmAmount", &S::_prewarmAmount);
    return fields;
}

template <typename TKey>
const Engine::FieldList<InjectingKeyedTemplatePoolsStorageBehaviour<TKey>>&
InjectingKeyedTemplatePoolsStorageBehaviour<TKey>::Fields() {
    using S = InjectingKeyedTemplatePoolsStorageBehaviour<TKey>;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("InjectingKeyedTemplatePoolsStorageBehaviour")
                                                   .Field("_bindings", &S::_bindings)
                                                   .Field("_useInstantiateOnly", &S::_useInstantiateOnly);
    return fields;
}

} // namespace Tarnvale::Pools
