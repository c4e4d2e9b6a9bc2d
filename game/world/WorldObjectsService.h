#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Resolver.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/core/ids/Guid.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

class WorldObjectsArgs;

/// The level's registry of world objects.
///
/// - Added objects: initialised with the scope's container, kept sorted by Order (equal orders
///   in the order they were added), each listed once.
/// - Registered objects: every flow under the root at Init, inactive ones included, in tree
///   order; the list only grows (a destroyed flow leaves both lists).
///
/// Life: Init (once, at level start), Run (once, after the intro), then additions, removals and
/// runs by the level's features, then Dispose (clears every added object). An object that fails
/// to initialise or to start its run is logged with its name and id and left out; the others and
/// the level go on. Look-ups by id take constant time. Main thread only.
class WorldObjectsService : public Engine::IDisposable {
public:
    /// `container` initialises every added flow; it and `args` must outlive the registry.
    WorldObjectsService(WorldObjectsArgs* args, Engine::IResolver& container);
    ~WorldObjectsService() override;
    WorldObjectsService(const WorldObjectsService&) = delete;
    WorldObjectsService& operator=(const WorldObjectsService&) = delete;

    /// Adds the active flows under the root, orders of 0 and below first, then those above 0 that
    /// are still active; then registers every flow under the root. Throws
    /// InvalidOperationException when the args name no root.
    void Init();
    /// Starts the run of every added object (not awaited), then publishes run completion.
    void Run();
    /// Clears every added object, in registry order, and empties the added list.
    void Dispose() override;

    /// Adds and initialises a flow (nothing when it is added already) and publishes it. A flow
    /// whose Init throws is cleared, not added, and the failure goes to the caller.
    void AddObject(WorldObjectFlow& flow);
    /// Removes an added flow and clears it; nothing for a flow that is not added.
    void RemoveObject(WorldObjectFlow& flow);
    /// Starts an added flow's run without awaiting it. Logs and throws InvalidOperationException
    /// "Object is not added {name} {id}" for a flow that is not added.
    void RunObject(WorldObjectFlow& flow);
    /// Runs / stops the first added object with the id; KeyNotFoundException when there is none.
    void RunObject(const WorldObjectId& id);
    void StopObject(const WorldObjectId& id);

    bool Contains(const WorldObjectFlow& flow) const { return _added.contains(&flow); }
    /// The first added object with the id (GUID comparison), or null. Constant time.
    WorldObjectFlow* GetObject(const WorldObjectId& id) const;
    /// Among the added objects with the id, the first that is a T, or null.
    template <typename T>
    T* GetObject(const WorldObjectId& id) const {
        if (const auto* bucket = Bucket(id))
            for (auto* flow : *bucket)
                if (auto* typed = dynamic_cast<T*>(flow); typed && SameWorldObjectId(flow->TryGetId(), &id))
                    return typed;
        return nullptr;
    }
    template <typename T>
    T* FindFirstOrDefault() const { return FirstOf<T>(_objects); }
    template <typename T>
    T* FindRegisteredFirstOrDefault() const { return FirstOf<T>(_registeredObjects); }
    /// The added objects, in registry order.
    const std::vector<WorldObjectFlow*>& GetObjects() const { return _objects; }
    /// Changes whenever an object is added or removed: lets a per-frame reader keep its own filtered
    /// list and rebuild it only then.
    std::uint64_t ObjectsVersion() const { return _objectsVersion; }
    template <typename T>
    std::vector<T*> GetObjects() const { return AllOf<T>(_objects); }
    const std::vector<WorldObjectFlow*>& GetRegisteredObjects() const { return _registeredObjects; }
    template <typename T>
    std::vector<T*> GetRegisteredObjects() const { return AllOf<T>(_registeredObjects); }

    /// Publishes a destroyed object's id / a dead enemy's id.
    void OnObjectDiedEvent(std::shared_ptr<const WorldObjectId> id) { _onObjectDiedEvent.OnNext(id); }
    void OnEnemyDiedEvent(std::shared_ptr<const WorldObjectId> id) { _onEnemyDiedEvent.OnNext(id); }

    Engine::Observable<std::shared_ptr<const WorldObjectId>> OnObjectDiedAsObservable() const {
        return _onObjectDiedEvent.AsObservable();
    }
    Engine::Observable<std::shared_ptr<const WorldObjectId>> OnEnemyDiedAsObservable() const {
        return _onEnemyDiedEvent.AsObservable();
    }
    Engine::Observable<WorldObjectFlow*> OnAddObjectObservable() const { return _onAddObject.AsObservable(); }
    Engine::Observable<Engine::Unit> OnRunComplete() const { return _onRunComplete.AsObservable(); }

private:
    friend class WorldObjectFlow;

    template <typename T>
    static T* FirstOf(const std::vector<WorldObjectFlow*>& list) {
        for (auto* flow : list)
            if (auto* typed = dynamic_cast<T*>(flow))
                return typed;
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> AllOf(const std::vector<WorldObjectFlow*>& list) {
        std::vector<T*> result;
        for (auto* flow : list)
            if (auto* typed = dynamic_cast<T*>(flow))
                result.push_back(typed);
        return result;
    }

    const std::vector<WorldObjectFlow*>* Bucket(const WorldObjectId& id) const;
    void AddDuringInit(WorldObjectFlow& flow);
    void Register(WorldObjectFlow& flow);
    /// Takes an added flow out of the added list and the index, without hooks.
    void Detach(WorldObjectFlow& flow);
    void Index(WorldObjectFlow& flow);
    void Unindex(WorldObjectFlow& flow);
    void ReleaseIfUnlisted(WorldObjectFlow& flow);
    /// Called by a flow: its id changed / it is being destroyed.
    void OnIdChanged(WorldObjectFlow& flow);
    void Forget(WorldObjectFlow& flow);

    WorldObjectsArgs* _args;
    Engine::IResolver* _di;
    std::vector<WorldObjectFlow*> _objects;
    std::uint64_t _objectsVersion = 0;
    std::unordered_set<const WorldObjectFlow*> _added;
    std::unordered_map<Core::Guid, std::vector<WorldObjectFlow*>> _byId; // added objects, registry order
    std::vector<WorldObjectFlow*> _registeredObjects;
    std::unordered_set<const WorldObjectFlow*> _registered;
    Engine::Subject<WorldObjectFlow*> _onAddObject;
    Engine::Subject<std::shared_ptr<const WorldObjectId>> _onObjectDiedEvent;
    Engine::Subject<std::shared_ptr<const WorldObjectId>> _onEnemyDiedEvent;
    Engine::Subject<Engine::Unit> _onRunComplete;
};

} // namespace Tarnvale::World
