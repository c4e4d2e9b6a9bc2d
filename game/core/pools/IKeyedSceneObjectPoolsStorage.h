#pragma once

#include "game/core/pools/ISceneObjectPool.h"

namespace Tarnvale::Pools {

/// Pools by key, one per key.
template <typename TKey>
class IKeyedSceneObjectPoolsStorage {
public:
    virtual ~IKeyedSceneObjectPoolsStorage() = default;
    /// The pool of `key` (made on first request); it lives as long as the storage.
    virtual ISceneObjectPool& Get(const TKey& key) = 0;
};

} // namespace Tarnvale::Pools
