#pragma once

namespace Tarnvale::Pools {

/// A pool the level prewarms behind the loading screen: EnsurePooledObjectCount(1), (2), ... up to
/// PrewarmAmount(), one more instance per call, spread over frames by the level's pool registry.
class IPrewarmPool {
public:
    virtual ~IPrewarmPool() = default;
    /// How many instances the level wants waiting before play.
    virtual int PrewarmAmount() const = 0;
    /// Instantiates until `count` instances wait in the pool.
    virtual void EnsurePooledObjectCount(int count) = 0;
};

} // namespace Tarnvale::Pools
