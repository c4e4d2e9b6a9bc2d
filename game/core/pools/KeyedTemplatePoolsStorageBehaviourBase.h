#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/pools/IKeyedSceneObjectPoolsStorage.h"

namespace Tarnvale::Pools {

/// Base of the level components that hold pools by key over authored key-template bindings.
template <typename TKey>
class KeyedTemplatePoolsStorageBehaviourBase : public Engine::Component, public IKeyedSceneObjectPoolsStorage<TKey> {
public:
    /// The pool of `key`, made on first request. A key without a binding throws
    /// KeyNotFoundException "Can't find {key} binding".
    ISceneObjectPool& Get(const TKey& key) override = 0;
    /// The keys of the bindings, in authored order, as they are at the time of the call.
    virtual std::vector<TKey> GetKeys() const = 0;

protected:
    KeyedTemplatePoolsStorageBehaviourBase() = default;
    KeyedTemplatePoolsStorageBehaviourBase(const KeyedTemplatePoolsStorageBehaviourBase& other)
        : Engine::Component(other), IKeyedSceneObjectPoolsStorage<TKey>(other) {}
};

} // namespace Tarnvale::Pools
