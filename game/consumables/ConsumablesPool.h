#pragma once

#include "game/consumables/ConsumablePersistenceId.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"

namespace Tarnvale::Consumables {

/// The level's pools of flying consumable icons: one pool per consumable id, made on first use
/// from the key-to-template bindings.
class ConsumablesPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<ConsumablePersistenceId> {
public:
    /// An icon object from the pool of `key`. Throws KeyNotFoundException for a key without a binding.
    Engine::GameObject* Pop(const ConsumablePersistenceId& key, bool activateOnPop) {
        return Pools::KeyedSceneObjectPoolsStorageExtension::Pop(*this, key, activateOnPop);
    }
    /// Returns `go` to the pool of `key`.
    void Push(const ConsumablePersistenceId& key, Engine::GameObject* go) {
        Pools::KeyedSceneObjectPoolsStorageExtension::Push(*this, key, go);
    }
};

} // namespace Tarnvale::Consumables
