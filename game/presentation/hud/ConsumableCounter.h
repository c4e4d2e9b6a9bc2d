#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/core/ids/Guid.h"
#include "game/presentation/hud/IHudConsumables.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace Engine

namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}

namespace Tarnvale::Gameplay::Hud {

class ConsumableCounterView;
class ConsumableCounterHardView;

/// The short or the full list of regular counters: its root, where its counters hang, its toggle.
struct CountersInfo {
    Engine::GameObject* CountersRoot = nullptr;
    Engine::Transform* CountersParent = nullptr;
    Engine::Button* CountersButton = nullptr;
    /// The toggle's clicks; never emits without a button.
    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;
};

/// The authored parts of the counter block (fields of the HUD screen).
struct ConsumableCounterParts {
    Engine::Transform* HardConsumableCountersParent = nullptr;
    CountersInfo ShortCountersInfo;
    CountersInfo AllCountersInfo;
    Engine::ScrollRect* AllCountersScrollRect = nullptr;
    Pools::ISceneObjectPool* ConsumableCountersPool = nullptr;
    Pools::ISceneObjectPool* ConsumableCountersHardPool = nullptr;
};

/// The consumable counters at the top of the HUD: hard and soft currency with their own counters,
/// the regular consumables in a short list (at most the catalogue's number of visible counters,
/// those above 0, the latest changed first) that expands into a full scrolling list. While icons
/// of a consumable fly to its counter, rises of its amount are left to the arrivals, which count
/// up by one each; every consumable keeps its own flights. Main thread only.
///
/// Ownership: the parts, the consumables and the toasts outlive the block; `Clear` gives every
/// counter back to its pool and disposes the subscriptions.
class ConsumableCounter {
public:
    explicit ConsumableCounter(ConsumableCounterParts parts) : _parts(parts) {}
    ConsumableCounter(const ConsumableCounter&) = delete;
    ConsumableCounter& operator=(const ConsumableCounter&) = delete;
    ~ConsumableCounter();

    /// Stores the collaborators; every level calls it.
    void Init(IHudConsumables* consumables, Toasts::ToastsService* toasts);
    /// Builds the counters and subscribes; only outside expeditions.
    void Run();
    /// The first counter of `id`; null when there is none.
    ConsumableCounterView* GetConsumableCounter(const Core::Guid& id) const;
    /// The hard counter of `id`; throws KeyNotFoundException("counter is not found") without one.
    ConsumableCounterHardView* GetConsumableHardCounter(const Core::Guid& id) const;
    /// Flies one icon of `id` from `toastPosition` to its counter; the counter counts up on arrival.
    /// A hidden consumable flies nothing.
    Engine::Task<> ShowConsumableFlyToastAsync(const Core::Guid& id, glm::vec3 toastPosition, glm::vec3 toastEndPosition);
    /// Gives every counter back to its pool, disposes the subscriptions and forgets the flights.
    void Clear();

    /// True while the full list is shown.
    bool AllCountersState() const { return _allCountersState; }
    /// Icons of `id` still in flight.
    int FlyingCount(const Core::Guid& id) const;

private:
    struct CounterInfo {
        Core::Guid Id;
        ConsumableCounterView* CounterView = nullptr;
        Engine::GameObject* PooledObject = nullptr;
        bool Hard = false;
    };

    void BuildCounters();
    void AddCounter(const HudConsumableInfo& info, bool hard);
    void OnAmountChanged(const Core::Guid& id, int amount, bool regular);
    void OnArrival(const Core::Guid& id);
    bool PassesFlightFilter(const Core::Guid& id, ConsumableCounterView& view, int amount) const;
    void SetAllCountersState(bool state);
    void RefreshConsumablesCounter();
    void ConsumableCounterSetIndex(const Core::Guid& id, int index);
    void MoveScrollToTarget(Engine::RectTransform* target);
    int Amount(const Core::Guid& id) const;
    int FirstRegularIndex() const;

    ConsumableCounterParts _parts;
    std::vector<CounterInfo> _counters;
    std::unordered_map<Core::Guid, int> _flyingConsumables;
    IHudConsumables* _consumables = nullptr;
    Toasts::ToastsService* _toasts = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    bool _allCountersState = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Gameplay::Hud
