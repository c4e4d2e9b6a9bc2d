#pragma once

#include <vector>

#include "game/core/pools/ISceneObjectPool.h"

namespace Tarnvale::Pools {

/// Keyed pools the level prewarms: PrewarmAmount() instances for Get(key) of every key of GetKeys().
template <typename TKey>
class IKeyedPrewarmPool {
public:
    virtual ~IKeyedPrewarmPool() = default;
    /// The count per key.
    virtual int PrewarmAmount() const = 0;
    /// The pool of `key` (made on first request).
    virtual ISceneObjectPool& Get(const TKey& key) = 0;
    /// The keys to prewarm, in authored order, as they are at the time of the call.
    virtual std::vector<TKey> GetKeys() const = 0;
};

} // namespace Tarnvale::Pools
