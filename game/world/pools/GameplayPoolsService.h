#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/pools/IKeyedPrewarmPool.h"
#include "game/core/pools/IPrewarmPool.h"
#include "game/world/pools/PrewarmUtility.h"

namespace Tarnvale::World {

/// The kinds of keyed pool the level service knows, in prewarm order. The first two are lists
/// of every such pool; the last three are one pool each.
enum class KeyedPoolSlot : std::size_t { WorldObjects, Consumables, Creatures, Vfx, EnemySkins };
inline constexpr std::size_t kKeyedPoolSlotCount = 5;

/// The level's pools, found under this component's object, by their component type, and their
/// prewarming before the level starts.
///
/// Pools are found on the object and its active descendants, in tree order, on first use (by
/// InitAsync or Get), and the lists are kept from then on. Keyed pools are recognised by their
/// key type; this folder knows the world-object key, the folders that define the consumable,
/// creature, effect and enemy-skin keys name them with SetKeyType at start-up. A single-pool
/// kind is searched again at each use while none is found. Main thread only.
class GameplayPoolsService : public Engine::Component {
public:
    static constexpr int kDefaultPrewarmInstantiatesPerFrame = 10;

    GameplayPoolsService() = default;
    GameplayPoolsService(const GameplayPoolsService& other);

    /// Prewarms every pool, `PrewarmInstantiatesPerFrame` steps a frame shared across them: the
    /// plain pools, then the world-object and consumable pools, then the creature, effect and
    /// enemy-skin pools. Ends with the first pool failure, or cancelled during a yield.
    /// Throws ArgumentOutOfRangeException when the authored budget is below 1.
    Engine::Task<> InitAsync(Engine::CancellationToken ct);

    /// The first pool that is a T: plain pools first, then the world-object, consumable,
    /// creature, effect and enemy-skin pools. Throws InvalidOperationException
    /// "No pool with type {full name}" when none is.
    template <typename T>
    T& Get() {
        EnsureCaches();
        for (auto* pool : _pools)
            if (auto* typed = dynamic_cast<T*>(pool))
                return *typed;
        for (std::size_t slot = 0; slot < kKeyedPoolSlotCount; ++slot)
            for (auto* pool : KeyedPools(static_cast<KeyedPoolSlot>(slot)))
                if (auto* typed = dynamic_cast<T*>(pool))
                    return *typed;
        throw Engine::InvalidOperationException("No pool with type " + Engine::ReadableTypeName(typeid(T)));
    }

    int PrewarmInstantiatesPerFrame() const { return _prewarmInstantiatesPerFrame; }
    /// Authoring, for levels built by code.
    void SetPrewarmInstantiatesPerFrame(int value) { _prewarmInstantiatesPerFrame = value; }

    /// Names the key type of a keyed pool kind: pools implementing IKeyedPrewarmPool<TKey> are
    /// that kind. Called once per kind by the registration of the folder that owns the key type.
    template <typename TKey>
    static void SetKeyType(KeyedPoolSlot slot) {
        Kinds()[static_cast<std::size_t>(slot)] = KeyedPoolKind{&FindKeyed<TKey>, &PrewarmKeyed<TKey>};
    }
    /// Forgets the key type of a kind (its pools are then not found).
    static void ClearKeyType(KeyedPoolSlot slot);

    static const Engine::FieldList<GameplayPoolsService>& Fields();

private:
    struct KeyedPoolKind {
        void (*find)(const Engine::GameObject& root, std::vector<Engine::Component*>& out) = nullptr;
        Engine::Task<> (*prewarm)(PrewarmUtility& utility, Engine::Component& pool, Engine::CancellationToken ct) = nullptr;
    };
    struct KeyedCache {
        std::vector<Engine::Component*> pools;
        bool filled = false;
    };

    template <typename TKey>
    static void FindKeyed(const Engine::GameObject& root, std::vector<Engine::Component*>& out) {
        for (auto* pool : root.GetComponentsInChildren<Pools::IKeyedPrewarmPool<TKey>>(false))
            if (auto* component = dynamic_cast<Engine::Component*>(pool))
                out.push_back(component);
    }
    template <typename TKey>
    static Engine::Task<> PrewarmKeyed(PrewarmUtility& utility, Engine::Component& pool, Engine::CancellationToken ct) {
        auto& keyed = dynamic_cast<Pools::IKeyedPrewarmPool<TKey>&>(pool);
        co_await utility.PrewarmAsync(keyed, keyed.PrewarmAmount(), ct);
    }

    static std::array<KeyedPoolKind, kKeyedPoolSlotCount>& Kinds();
    static bool IsSingle(KeyedPoolSlot slot) { return slot >= KeyedPoolSlot::Creatures; }

    void EnsureCaches();
    /// The cached pools of a kind: the list, or the single pool (searched again while missing).
    const std::vector<Engine::Component*>& KeyedPools(KeyedPoolSlot slot);

    int _prewarmInstantiatesPerFrame = kDefaultPrewarmInstantiatesPerFrame;
    std::vector<Pools::IPrewarmPool*> _pools;
    bool _poolsFilled = false;
    std::array<KeyedCache, kKeyedPoolSlotCount> _keyedPools;
};

} // namespace Tarnvale::World
