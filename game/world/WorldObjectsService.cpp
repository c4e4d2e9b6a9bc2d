/*
 * Keeps two lists of flows it does not own: the added ones, initialised, sorted and indexed by
 * GUID, and the registered ones found under the root. The added list, its set, the version counter
 * and the GUID index must change together, so every removal goes through Detach. Each flow holds a
 * back pointer to the registry and the GUID it was indexed under, which the id-change and
 * destruction calls rely on. Init fills the lists, Run starts what was added, and Dispose clears
 * it.
 */
#include "game/world/WorldObjectsService.h"

#include <algorithm>
#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/async/SubjectExtension.h"
#include "game/world/WorldObjectsArgs.h"

namespace Tarnvale::World {

namespace {

auto UpperBoundByOrder(std::vector<WorldObjectFlow*>& list, int order) {
    // Gives the place after all equal orders, which keeps them in the order they were added: with
    // orders 0, 5, 5, 10, a new 5 goes in at index 3.
    return std::upper_bound(list.begin(), list.end(), order,
                            [](int value, const WorldObjectFlow* flow) { return value < flow->Order(); });
}

} // namespace

WorldObjectsService::WorldObjectsService(WorldObjectsArgs* args, Engine::IResolver& container)
    : _args(args), _di(&container) {}

WorldObjectsService::~WorldObjectsService() {
    // Flows may outlive the registry, so their back pointers are cut before it goes.
    for (auto* flow : _objects) {
        flow->_registry = nullptr;
        flow->_indexedGuid.reset();
    }
    for (auto* flow : _registeredObjects)
        flow->_registry = nullptr;
}

void WorldObjectsService::Init() {
    if (!_args || !_args->Root())
        throw Engine::InvalidOperationException("WorldObjectsArgs names no root for the world objects.");
    Engine::GameObject* root = _args->Root()->GetGameObject();

    auto flows = root->GetComponentsInChildren<WorldObjectFlow>(false);
    // A stable sort, so flows of equal order are added in the order the search returned them.
    std::stable_sort(flows.begin(), flows.end(),
                     [](const WorldObjectFlow* a, const WorldObjectFlow* b) { return a->Order() < b->Order(); });
    for (auto* flow : flows)
        if (flow->Order() <= 0)
            AddDuringInit(*flow);
    // The first pass may have switched objects on or off; only those still active are added.
    for (auto* flow : flows)
        if (flow->Order() > 0 && !flow->IsDestroyed() && flow->GetGameObject()->ActiveInHierarchy())
            AddDuringInit(*flow);

    // Searched afresh, so flows that the two passes created under the root are registered too.
    for (auto* flow : root->GetComponentsInChildren<WorldObjectFlow>(true))
        if (!_registered.contains(flow))
            Register(*flow);
}

void WorldObjectsService::AddDuringInit(WorldObjectFlow& flow) {
    try {
        // AddObject has undone the failed add before it rethrows, so logging is all that is left
        // to do.
        AddObject(flow);
    } catch (const std::exception& e) {
        Engine::Log::Error("World object {} {} failed to initialise and is left out: {}", flow.ObjectName(),
                           flow.IdText(), e.what());
    }
}

void WorldObjectsService::Run() {
    // Iterates over a copy, because starting a run may add or remove objects and so invalidate
    // iterators into _objects. Objects added meanwhile are not run by this loop.
    const auto snapshot = _objects;
    for (auto* flow : snapshot) {
        try {
            RunObject(*flow);
        } catch (const std::exception& e) {
            Engine::Log::Error("World object {} {} failed to start its run and is left out: {}", flow->ObjectName(),
                               flow->IdText(), e.what());
        }
    }
    Utils::SubjectExtension::OnNext(_onRunComplete);
}

void WorldObjectsService::Dispose() {
    // Everything is cleared before anything is detached, so a flow's Clear can still look up the
    // others.
    const auto snapshot = _objects;
    for (auto* flow : snapshot) {
        try {
            flow->Clear();
        } catch (const std::exception& e) {
            Engine::Log::Error("World object {} {} failed to clear: {}", flow->ObjectName(), flow->IdText(), e.what());
        }
    }
    // Copied again, since Clear may have changed the list and Detach erases from it.
    const auto remaining = _objects;
    for (auto* flow : remaining) {
        Detach(*flow);
        ReleaseIfUnlisted(*flow);
    }
}

void WorldObjectsService::AddObject(WorldObjectFlow& flow) {
    if (Contains(flow))
        return;
    // Listed, indexed and given its back pointer before Init, so look-ups made during Init find
    // the flow and an id set there can be re-indexed.
    _objects.insert(UpperBoundByOrder(_objects, flow.Order()), &flow);
    ++_objectsVersion;
    _added.insert(&flow);
    Index(flow);
    flow._registry = this;
    try {
        flow.Init(*_di);
    } catch (...) {
        // Detached first, so Clear already runs on an unlisted flow. A second failure in Clear is
        // only logged, which lets the original one reach the caller.
        Detach(flow);
        ReleaseIfUnlisted(flow);
        try {
            flow.Clear();
        } catch (const std::exception& e) {
            Engine::Log::Error("World object {} {} failed to clear after a failed init: {}", flow.ObjectName(),
                               flow.IdText(), e.what());
        }
        throw;
    }
    _onAddObject.OnNext(&flow);
}

void WorldObjectsService::RemoveObject(WorldObjectFlow& flow) {
    if (!Contains(flow))
        return;
    // Unlike in Dispose, the flow is detached before its Clear, so look-ups made there no longer
    // find it, and it stays removed even if Clear throws.
    Detach(flow);
    ReleaseIfUnlisted(flow);
    flow.Clear();
}

void WorldObjectsService::RunObject(WorldObjectFlow& flow) {
    if (!Contains(flow)) {
        Engine::Log::Error("Object is not added {} {}", flow.ObjectName(), flow.IdText());
        throw Engine::InvalidOperationException("Object is not added " + flow.ObjectName() + " " + flow.IdText());
    }
    flow.RunAsync().Forget();
}

void WorldObjectsService::RunObject(const WorldObjectId& id) {
    WorldObjectFlow* flow = GetObject(id);
    if (!flow)
        throw Engine::KeyNotFoundException("No added world object with id " + id.GetGuid().ToString());
    flow->RunAsync().Forget();
}

void WorldObjectsService::StopObject(const WorldObjectId& id) {
    WorldObjectFlow* flow = GetObject(id);
    if (!flow)
        throw Engine::KeyNotFoundException("No added world object with id " + id.GetGuid().ToString());
    flow->Stop();
}

WorldObjectFlow* WorldObjectsService::GetObject(const WorldObjectId& id) const {
    // The bucket is in registry order, so the first match has the lowest Order.
    if (const auto* bucket = Bucket(id))
        for (auto* flow : *bucket)
            if (SameWorldObjectId(flow->TryGetId(), &id))
                return flow;
    return nullptr;
}

const std::vector<WorldObjectFlow*>* WorldObjectsService::Bucket(const WorldObjectId& id) const {
    auto found = _byId.find(id.GetGuid());
    return found == _byId.end() ? nullptr : &found->second;
}

void WorldObjectsService::Register(WorldObjectFlow& flow) {
    _registeredObjects.push_back(&flow);
    _registered.insert(&flow);
    flow._registry = this;
}

void WorldObjectsService::Detach(WorldObjectFlow& flow) {
    // The erase doubles as the membership test, so a repeated call changes neither the list nor
    // the version.
    if (!_added.erase(&flow))
        return;
    std::erase(_objects, &flow);
    ++_objectsVersion;
    Unindex(flow);
}

void WorldObjectsService::Index(WorldObjectFlow& flow) {
    const WorldObjectId* id = flow.TryGetId();
    if (!id)
        return;
    auto& bucket = _byId[id->GetGuid()];
    bucket.insert(UpperBoundByOrder(bucket, flow.Order()), &flow);
    // Remembers the key used, because the flow's id may be a different one by the time it is
    // unindexed.
    flow._indexedGuid = id->GetGuid();
}

void WorldObjectsService::Unindex(WorldObjectFlow& flow) {
    if (!flow._indexedGuid)
        return;
    if (auto found = _byId.find(*flow._indexedGuid); found != _byId.end()) {
        std::erase(found->second, &flow);
        // Empty buckets are dropped so that ids no longer in use do not pile up in the map.
        if (found->second.empty())
            _byId.erase(found);
    }
    flow._indexedGuid.reset();
}

void WorldObjectsService::ReleaseIfUnlisted(WorldObjectFlow& flow) {
    // A flow removed from the added list keeps its back pointer while it is still registered.
    if (!_added.contains(&flow) && !_registered.contains(&flow))
        flow._registry = nullptr;
}

void WorldObjectsService::OnIdChanged(WorldObjectFlow& flow) {
    if (!Contains(flow))
        return;
    Unindex(flow);
    const WorldObjectId* id = flow.TryGetId();
    if (!id)
        return;
    // Rebuilt from the added list so the bucket keeps the registry order exactly.
    auto& bucket = _byId[id->GetGuid()];
    bucket.clear();
    // Unindex has just reset this flow's key, so it is matched by address. If three flows have
    // orders 0, 5, 5 and the second takes the id of the other two, the bucket becomes first,
    // second, third; an upper-bound insert would put the second last.
    for (auto* added : _objects)
        if (added == &flow || (added->_indexedGuid && *added->_indexedGuid == id->GetGuid()))
            bucket.push_back(added);
    flow._indexedGuid = id->GetGuid();
}

void WorldObjectsService::Forget(WorldObjectFlow& flow) {
    // Clear is not called here, as the flow is already being destroyed.
    Detach(flow);
    if (_registered.erase(&flow))
        std::erase(_registeredObjects, &flow);
    flow._registry = nullptr;
}

} // namespace Tarnvale::World
