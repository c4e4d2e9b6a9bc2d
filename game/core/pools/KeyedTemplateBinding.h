#pragma once

#include <vector>

#include "engine/core/Exceptions.h"
#include "game/core/pools/PoolKeyText.h"

namespace Engine {
class GameObject;
}

namespace Tarnvale::Pools {

/// An authored pair of a key and the template its pool copies.
template <typename TKey>
struct KeyedTemplateBinding {
    TKey _key{};
    Engine::GameObject* _template = nullptr;

    const TKey& Key() const { return _key; }
    Engine::GameObject* Template() const { return _template; }
};

/// The template of the first binding whose key equals `key`. Throws KeyNotFoundException
/// "Can't find {key} binding" when none does.
template <typename TKey>
Engine::GameObject* FindBindingTemplate(const std::vector<KeyedTemplateBinding<TKey>>& bindings, const TKey& key) {
    for (const auto& binding : bindings)
        if (binding.Key() == key)
            return binding.Template();
    throw Engine::KeyNotFoundException("Can't find " + Detail::KeyText(key) + " binding");
}

/// The keys of `bindings`, in order.
template <typename TKey>
std::vector<TKey> BindingKeys(const std::vector<KeyedTemplateBinding<TKey>>& bindings) {
    std::vector<TKey> keys;
    keys.reserve(bindings.size());
    for (const auto& binding : bindings)
        keys.push_back(binding.Key());
    return keys;
}

} // namespace Tarnvale::Pools
