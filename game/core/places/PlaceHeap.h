#pragma once

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/async/PlayerLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/places/PlaceHeapItem.h"
#include "game/core/utils/random/EngineRandom.h"

namespace Tarnvale::Utils {

/// Hands out the fixed places below it (PlaceHeapItem children) to occupiers: the nearest, a random,
/// the first free or a given one, and takes them back by place or by occupier. The places are
/// gathered in the creation callback from the active objects at and below the heap, in hierarchy
/// order; that order breaks every tie. Places live as long as the heap. Occupation times are read
/// from the current frame loop's game time. Main thread only.
template <typename TOccupier>
class PlaceHeap : public Engine::Component {
public:
    using Item = PlaceHeapItem<TOccupier>;

    PlaceHeap() = default;
    /// The copy gathers its own places.
    PlaceHeap(const PlaceHeap& other) : Component(other) {}

    const std::vector<Item*>& GetPlaces() const { return _places; }

    bool HasFreePlace() const { return std::any_of(_places.begin(), _places.end(), IsFree); }
    bool HasOccupiedPlace() const { return std::any_of(_places.begin(), _places.end(), IsTaken); }
    int GetFreePlaceCount() const { return static_cast<int>(std::count_if(_places.begin(), _places.end(), IsFree)); }
    int GetOccupiedPlaceCount() const {
        return static_cast<int>(std::count_if(_places.begin(), _places.end(), IsTaken));
    }
    /// New lists, in place order.
    std::vector<Item*> GetFreePlaces() const { return Filter(IsFree); }
    std::vector<Item*> GetOccupiedPlaces() const { return Filter(IsTaken); }

    /// The free place nearest to `position` (straight-line distance; the first of equally near ones).
    Item* GetClosestFreePlace(const glm::vec3& position) const {
        Item* best = nullptr;
        float bestDistance = 0;
        for (Item* item : _places) {
            if (!IsFree(item))
                continue;
            const float distance = glm::distance(item->Place()->Position(), position);
            if (!best || distance < bestDistance) {
                best = item;
                bestDistance = distance;
            }
        }
        return best;
    }

    /// Each Occupy returns the place taken, or null (changing nothing) when no suitable place is free.
    Engine::Transform* OccupyClosestPlace(const glm::vec3& position, TOccupier* occupier) {
        return Occupy(GetClosestFreePlace(position), occupier);
    }
    /// A free place drawn uniformly with the run's random generator.
    Engine::Transform* OccupyRandomPlace(TOccupier* occupier) {
        const int freeCount = GetFreePlaceCount();
        if (freeCount == 0)
            return nullptr;
        const int pick = std::min(static_cast<int>(Random::EngineRandom::Value() * static_cast<float>(freeCount)),
                                  freeCount - 1);
        return Occupy(NthFree(pick), occupier);
    }
    /// The first free place.
    Engine::Transform* OccupyPlace(TOccupier* occupier) { return Occupy(NthFree(0), occupier); }
    /// `specificPlace`, when it is a free place of this heap.
    Engine::Transform* OccupySpecificPlace(TOccupier* occupier, const Engine::Transform* specificPlace) {
        Item* item = Find(specificPlace);
        return Occupy(item && IsFree(item) ? item : nullptr, occupier);
    }

    /// Releases the item whose place is `place`; a place of no item changes nothing.
    void FreePlace(const Engine::Transform* place) {
        if (Item* item = Find(place))
            item->Release();
    }
    /// Releases the first place held by `occupier`.
    void FreePlace(const TOccupier* occupier) {
        if (!occupier)
            return;
        for (Item* item : _places)
            if (item->Occupier() == occupier) {
                item->Release();
                return;
            }
    }
    /// Releases the last occupied place in place order and returns its former occupier (null if none).
    TOccupier* FreeLastPlace() {
        for (auto it = _places.rbegin(); it != _places.rend(); ++it)
            if (TOccupier* occupier = (*it)->Occupier()) {
                (*it)->Release();
                return occupier;
            }
        return nullptr;
    }
    /// Clears every occupier; occupation times stay as they were.
    void FreeAllPlaces() {
        for (Item* item : _places)
            item->ClearOccupier();
    }
    /// Whether the first item whose place is `place` is held; false when no item has that place.
    bool IsPlaceOccupied(const Engine::Transform* place) const {
        const Item* item = Find(place);
        return item && IsTaken(item);
    }

protected:
    void Awake() override {
        // NOTE: when the heap is activated together with its places, this callback runs before the
        // engine marks the children active in the hierarchy, so their own flags are read instead.
        _places.clear();
        std::vector<Item*> all;
        GetGameObject()->GetComponentsInChildren(all, true);
        for (Item* item : all)
            if (IsActiveBelowHeap(*item->GetGameObject()))
                _places.push_back(item);
    }

private:
    static bool IsFree(const Item* item) { return !item->IsOccupied(); }
    static bool IsTaken(const Item* item) { return item->IsOccupied(); }

    template <typename Predicate>
    std::vector<Item*> Filter(Predicate predicate) const {
        std::vector<Item*> out;
        for (Item* item : _places)
            if (predicate(item))
                out.push_back(item);
        return out;
    }
    Item* NthFree(int index) const {
        for (Item* item : _places)
            if (IsFree(item) && index-- == 0)
                return item;
        return nullptr;
    }
    Item* Find(const Engine::Transform* place) const {
        if (!place)
            return nullptr;
        for (Item* item : _places)
            if (item->Place() == place)
                return item;
        return nullptr;
    }
    bool IsActiveBelowHeap(const Engine::GameObject& object) const {
        for (const Engine::GameObject* o = &object; o && o != GetGameObject(); o = o->Parent())
            if (!o->ActiveSelf())
                return false;
        return true;
    }
    static float GameTime() {
        const Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
        return loop ? static_cast<float>(loop->Time()) : 0.0f;
    }
    static Engine::Transform* Occupy(Item* item, TOccupier* occupier) {
        if (!item)
            return nullptr;
        item->Occupy(occupier, GameTime());
        return item->Place();
    }

    std::vector<Item*> _places;
};

} // namespace Tarnvale::Utils
