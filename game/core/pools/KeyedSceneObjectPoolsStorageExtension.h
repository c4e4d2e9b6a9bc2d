/*
 * Shortcuts that look up a key's pool through the storage interface and forward one call to it.
 */
#pragma once

#include "game/core/pools/IKeyedSceneObjectPoolsStorage.h"

namespace Tarnvale::Pools::KeyedSceneObjectPoolsStorageExtension {

/// `poolsStorage.Get(key).Pop(activateOnPop)`.
template <typename TKey>
Engine::GameObject* Pop(IKeyedSceneObjectPoolsStorage<TKey>& poolsStorage, const TKey& key, bool activateOnPop) {
    return poolsStorage.Get(key).Pop(activateOnPop);
}

/// `poolsStorage.Get(key).Push(go)`.
template <typename TKey>
void Push(IKeyedSceneObjectPoolsStorage<TKey>& poolsStorage, const TKey& key, Engine::GameObject* go) {
    // Nothing here ties `go` to `key`: pass the key it was popped with, or it joins another key's
    // pool.
    poolsStorage.Get(key).Push(go);
}

/// `poolsStorage.Get(key).EnsurePooledObjectCount(count)`.
template <typename TKey>
void EnsurePooledObjectCount(IKeyedSceneObjectPoolsStorage<TKey>& poolsStorage, const TKey& key, int count) {
    // KeyedSceneObjectPoolsStorage makes the pool on this lookup even when `count` is zero.
    poolsStorage.Get(key).EnsurePooledObjectCount(count);
}

} // namespace Tarnvale::Pools::KeyedSceneObjectPoolsStorageExtension
