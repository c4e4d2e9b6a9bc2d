/*
 * Each PrewarmAsync overload hands its pool to the shared StepsAsync loop, which raises the
 * requested count one step at a time. The loop and the running total together decide where the
 * frames break.
 */
#include "game/world/pools/PrewarmUtility.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Tarnvale::World {

PrewarmUtility::PrewarmUtility(int instantiatesPerFrame) : _instantiatesPerFrame(instantiatesPerFrame) {
    if (instantiatesPerFrame < 1)
        throw Engine::ArgumentOutOfRangeException("Prewarm steps per frame must be at least 1, got " +
                                                  std::to_string(instantiatesPerFrame) + ".");
}

template <typename Pool>
Engine::Task<> PrewarmUtility::StepsAsync(Pool& pool, int prewarmCount, Engine::CancellationToken ct) {
    for (int i = 0; i < prewarmCount; ++i) {
        pool.EnsurePooledObjectCount(i + 1);
        if ((_alreadyInstantiatedCount + i + 1) % _instantiatesPerFrame == 0)
            co_await Engine::Yield(ct);
    }
    // The total grows after the loop, so the test above adds i + 1 itself. With a budget of 10, a
    // pool of 7 steps leaves 7, and the next pool yields after its third step (7 + 2 + 1 = 10).
    if (prewarmCount > 0)
        _alreadyInstantiatedCount += prewarmCount;
}

Engine::Task<> PrewarmUtility::PrewarmAsync(Pools::IPrewarmPool& pool, int prewarmCount,
                                            Engine::CancellationToken ct) {
    return StepsAsync(pool, prewarmCount, ct);
}

Engine::Task<> PrewarmUtility::PrewarmAsync(Pools::ISceneObjectPool& pool, int prewarmCount,
                                            Engine::CancellationToken ct) {
    return StepsAsync(pool, prewarmCount, ct);
}

} // namespace Tarnvale::World
