/*
 * Finds the pools below its own object and fills them ahead of use under a per-frame limit. A
 * static table, shared by all instances, gives each slot its find and prewarm functions, and
 * KeyedPools uses it to fill caches held per instance. InitAsync awaits one pool at a time, the
 * plain pools first and then the keyed ones in slot order.
 */
#include "game/world/pools/GameplayPoolsService.h"

#include <string>

#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

const Engine::FieldList<GameplayPoolsService>& GameplayPoolsService::Fields() {
    static const Engine::FieldList<GameplayPoolsService> fields =
        Engine::FieldList<GameplayPoolsService>("GameplayPoolsService")
            .Field("_prewarmInstantiatesPerFrame", &GameplayPoolsService::_prewarmInstantiatesPerFrame);
    return fields;
}

// The caches are left empty on purpose, since they point at pools below the source's object.
GameplayPoolsService::GameplayPoolsService(const GameplayPoolsService& other)
    : Engine::Component(other), _prewarmInstantiatesPerFrame(other._prewarmInstantiatesPerFrame) {}

std::array<GameplayPoolsService::KeyedPoolKind, kKeyedPoolSlotCount>& GameplayPoolsService::Kinds() {
    static std::array<KeyedPoolKind, kKeyedPoolSlotCount> kinds = [] {
        std::array<KeyedPoolKind, kKeyedPoolSlotCount> initial{};
        initial[static_cast<std::size_t>(KeyedPoolSlot::WorldObjects)] =
            KeyedPoolKind{&FindKeyed<WorldObjectId>, &PrewarmKeyed<WorldObjectId>};
        return initial;
    }();
    return kinds;
}

void GameplayPoolsService::ClearKeyType(KeyedPoolSlot slot) {
    // Empties the shared table entry only; an instance that has filled its cache for the slot goes
    // on returning it.
    Kinds()[static_cast<std::size_t>(slot)] = KeyedPoolKind{};
}

void GameplayPoolsService::EnsureCaches() {
    // A flag rather than a test for emptiness, so a level without pools is searched once.
    if (!_poolsFilled) {
        _pools = GetGameObject()->GetComponentsInChildren<Pools::IPrewarmPool>(false);
        _poolsFilled = true;
    }
}

const std::vector<Engine::Component*>& GameplayPoolsService::KeyedPools(KeyedPoolSlot slot) {
    auto& cache = _keyedPools[static_cast<std::size_t>(slot)];
    if (cache.filled)
        return cache.pools;
    const KeyedPoolKind& kind = Kinds()[static_cast<std::size_t>(slot)];
    // The cache is not marked as filled here, so a kind set later is still picked up.
    if (!kind.find)
        return cache.pools;
    kind.find(*GetGameObject(), cache.pools);
    // A single slot keeps the first of, say, three pools found, and an empty result is searched
    // for again on the next call. Other slots cache even an empty result.
    if (IsSingle(slot)) {
        if (cache.pools.size() > 1)
            cache.pools.resize(1);
        cache.filled = !cache.pools.empty();
    } else {
        cache.filled = true;
    }
    return cache.pools;
}

Engine::Task<> GameplayPoolsService::InitAsync(Engine::CancellationToken ct) {
    if (_prewarmInstantiatesPerFrame < 1)
        throw Engine::ArgumentOutOfRangeException("GameplayPoolsService on '" + GetGameObject()->Path() +
                                                  "': _prewarmInstantiatesPerFrame must be at least 1, got " +
                                                  std::to_string(_prewarmInstantiatesPerFrame) + ".");
    PrewarmUtility utility(_prewarmInstantiatesPerFrame);
    EnsureCaches();
    for (auto* pool : _pools)
        co_await utility.PrewarmAsync(*pool, pool->PrewarmAmount(), ct);
    for (std::size_t slot = 0; slot < kKeyedPoolSlotCount; ++slot) {
        // Copied because the loop suspends at each await, and the shared table may change in the
        // meantime.
        const auto kind = Kinds()[slot];
        if (!kind.prewarm)
            continue;
        // A copy: a pool's top-up may not change the cache, but a later Get may refill a single slot.
        const auto pools = KeyedPools(static_cast<KeyedPoolSlot>(slot));
        for (auto* pool : pools)
            co_await kind.prewarm(utility, *pool, ct);
    }
}

} // namespace Tarnvale::World
