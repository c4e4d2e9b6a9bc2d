#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/interaction/interactables/IInteractable.h"
#include "game/interaction/triggers/ITriggerFilter.h"
#include "game/interaction/triggers/TriggerFilterBehaviour.h"

namespace Tarnvale::Gameplay::Interaction {

/// A component beside a trigger collider that keeps the interactive objects (components T on the
/// other collider's own object) inside the volume, counted by collider: an object made of several
/// colliders enters with its first and leaves with its last. An object whose scene object is
/// deactivated or destroyed while inside leaves at once.
///
/// Entered objects are kept in arrival order, so stays and EnumerateEnteredObjects come in the same
/// order on every run. Each fixed step publishes one stay per entered object, with the fixed step
/// length times the time scale; a stay subscriber may change the counts (an object that leaves
/// during the walk gets no further stay in that step, one that comes in waits for the next).
///
/// Enter and exit arrive in the physics phase of the fixed step, also while the component is
/// disabled; stays only while it is active and enabled. Main thread only. Ownership: the trigger
/// owns its subjects; subscribers dispose their subscriptions. Objects are held by pointer while
/// entered; their disable watch removes them before they go.
template <typename T>
    requires std::derived_from<T, IInteractable>
class Trigger : public Engine::Component, public Engine::ITriggerListener {
public:
    struct StayArgs {
        StayArgs(T* detectedObject, float deltaTime) : DetectedObject(detectedObject), DeltaTime(deltaTime) {}
        T* DetectedObject;
        float DeltaTime;
    };

    Trigger() { RequestUpdates(Engine::UpdateKind::FixedUpdate); }
    /// A copy keeps the authored filters, nothing entered.
    Trigger(const Trigger& other) : Engine::Component(other), _filterBehaviours(other._filterBehaviours) {}
    ~Trigger() override {
        for (auto& watch : _watches)
            if (watch)
                watch->Dispose();
    }

    Engine::Observable<T*> OnEnterAsObservable() const { return _onEnterSubject.AsObservable(); }
    Engine::Observable<StayArgs> OnStayAsObservable() const { return _onStaySubject.AsObservable(); }
    Engine::Observable<T*> OnExitAsObservable() const { return _onExitSubject.AsObservable(); }

    /// Counts one leave of `obj`: at the last one it is no longer entered and its exit is published.
    /// Nothing happens for an object that is not entered.
    void TryRemove(T* obj) {
        const auto found = _index.find(obj);
        if (found == _index.end())
            return;
        const size_t at = found->second;
        if (--_counts[at] >= 1)
            return;
        Leave(at);
    }

    /// The entered objects in arrival order: a live view that changes with the trigger (copy it
    /// before changing the trigger while walking it).
    const std::vector<T*>& EnumerateEnteredObjects() const { return _objects; }
    /// Clears `buffer`, then adds the entered objects in arrival order.
    void FillEnteredObjectsBuffer(std::vector<T*>& buffer) const { buffer.assign(_objects.begin(), _objects.end()); }
    bool HasEnteredObjects() const { return !_objects.empty(); }
    bool IsObjectEntered(const T* obj) const { return _index.contains(const_cast<T*>(obj)); }
    /// How many colliders of `obj` are counted inside; 0 when it is not entered.
    int EnteredCount(const T* obj) const {
        const auto found = _index.find(const_cast<T*>(obj));
        return found == _index.end() ? 0 : _counts[found->second];
    }

    /// Appends a filter asked after the authored ones (the same filter may be added twice).
    void AddFilter(ITriggerFilter<T>* filter) { _dynamicFilters.push_back(filter); }
    /// Removes the first occurrence of `filter`; nothing when it is absent.
    void RemoveFilter(ITriggerFilter<T>* filter) {
        const auto found = std::find(_dynamicFilters.begin(), _dynamicFilters.end(), filter);
        if (found != _dynamicFilters.end())
            _dynamicFilters.erase(found);
    }

    void OnTriggerEnter(Engine::Collider& other) override {
        T* obj = other.GetGameObject()->GetComponent<T>();
        if (!obj || !IsPassingFilters(*obj))
            return;
        if (const auto found = _index.find(obj); found != _index.end()) {
            ++_counts[found->second];
            return;
        }
        _index.emplace(obj, _objects.size());
        _objects.push_back(obj);
        _counts.push_back(1);
        _watches.emplace_back();
        // Watched before the enter is published, so an enter subscriber that deactivates the
        // object still makes it leave.
        auto watch = obj->OnDisabledAsObservable().Subscribe([this, obj](const Engine::Unit&) { OnObjectDisabled(obj); });
        if (const auto found = _index.find(obj); found != _index.end())
            _watches[found->second] = std::move(watch);
        else
            watch->Dispose();
        if (IsObjectEntered(obj))
            _onEnterSubject.OnNext(obj);
    }

    void OnTriggerExit(Engine::Collider& other) override {
        if (T* obj = other.GetGameObject()->GetComponent<T>())
            TryRemove(obj);
    }

protected:
    void FixedUpdate() override {
        if (_objects.empty())
            return;
        const Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
        const float deltaTime = loop ? loop->FixedDeltaTime() * loop->TimeScale() : Engine::PlayerLoop::kDefaultFixedDeltaTime;
        // A copy in a reused buffer: subscribers may change the counts while it is walked.
        _walk.assign(_objects.begin(), _objects.end());
        for (T* obj : _walk)
            if (IsObjectEntered(obj))
                _onStaySubject.OnNext(StayArgs(obj, deltaTime));
        _walk.clear();
    }

    std::vector<TriggerFilterBehaviour<T>*> _filterBehaviours;

private:
    bool IsPassingFilters(T& obj) {
        for (auto* filter : _filterBehaviours)
            if (filter && !filter->ShouldPassObject(obj))
                return false;
        for (auto* filter : _dynamicFilters)
            if (!filter->ShouldPassObject(obj))
                return false;
        return true;
    }

    void OnObjectDisabled(T* obj) {
        if (const auto found = _index.find(obj); found != _index.end())
            Leave(found->second);
    }

    /// Forgets the object at `at` (keeping the others' order), ends its watch, publishes its exit.
    void Leave(size_t at) {
        T* obj = _objects[at];
        Engine::DisposablePtr watch = std::move(_watches[at]);
        _index.erase(obj);
        _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(at));
        _counts.erase(_counts.begin() + static_cast<std::ptrdiff_t>(at));
        _watches.erase(_watches.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < _objects.size(); ++i)
            _index[_objects[i]] = i;
        if (watch)
            watch->Dispose();
        _onExitSubject.OnNext(obj);
    }

    std::vector<ITriggerFilter<T>*> _dynamicFilters;
    // The entered objects in arrival order, with their collider counts and disable watches at the
    // same positions, and each object's position.
    std::vector<T*> _objects;
    std::vector<int> _counts;
    std::vector<Engine::DisposablePtr> _watches;
    std::unordered_map<T*, size_t> _index;
    std::vector<T*> _walk;
    Engine::Subject<T*> _onEnterSubject;
    Engine::Subject<StayArgs> _onStaySubject;
    Engine::Subject<T*> _onExitSubject;
};

} // namespace Tarnvale::Gameplay::Interaction
