#pragma once

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/core/pools/IKeyedPrewarmPool.h"
#include "game/core/pools/IPrewarmPool.h"
#include "game/core/pools/ISceneObjectPool.h"

namespace Tarnvale::World {

/// Spreads pool top-ups over frames: one step is one EnsurePooledObjectCount call, and after
/// every `instantiatesPerFrame` steps, counted across every prewarm of this utility, the
/// prewarm yields to the next frame. A step counts whether or not it instantiates anything.
/// One utility serves one level load. Main thread only.
class PrewarmUtility {
public:
    /// Throws ArgumentOutOfRangeException when `instantiatesPerFrame` is below 1.
    explicit PrewarmUtility(int instantiatesPerFrame);

    /// Tops the pool up to 1, 2, ... `prewarmCount` idle instances. Cancelling `ct` during a yield
    /// ends the task with OperationCanceledException; what was made stays in the pool.
    Engine::Task<> PrewarmAsync(Pools::IPrewarmPool& pool, int prewarmCount, Engine::CancellationToken ct);
    Engine::Task<> PrewarmAsync(Pools::ISceneObjectPool& pool, int prewarmCount, Engine::CancellationToken ct);
    /// Prewarms the pool of every key, in the storage's key order (which makes the pools).
    template <typename TKey>
    Engine::Task<> PrewarmAsync(Pools::IKeyedPrewarmPool<TKey>& poolsStorage, int prewarmCountPerKey,
                                Engine::CancellationToken ct) {
        for (const TKey& key : poolsStorage.GetKeys())
            co_await PrewarmAsync(poolsStorage.Get(key), prewarmCountPerKey, ct);
    }

    /// Steps finished by the earlier prewarms of this utility.
    int AlreadyInstantiatedCount() const { return _alreadyInstantiatedCount; }

private:
    template <typename Pool>
    Engine::Task<> StepsAsync(Pool& pool, int prewarmCount, Engine::CancellationToken ct);

    int _instantiatesPerFrame;
    int _alreadyInstantiatedCount = 0;
};

} // namespace Tarnvale::World
