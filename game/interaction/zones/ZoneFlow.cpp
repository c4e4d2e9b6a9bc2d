/*
 * Keeps a zone's objects out of the registry until a building is unlocked. Control passes through
 * three steps: init checks the buildings and subscribes to run completion, completion removes the
 * objects and subscribes to the unlock states, and the first unlock adds and runs the objects.
 * Both subscriptions sit in one disposable, so a stop ends whichever step is waiting.
 */
#include "game/interaction/zones/ZoneFlow.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Observable.h"
#include "engine/scene/ComponentType.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Interaction {

using World::UnlockBuildingStates;

const Engine::FieldList<ZoneFlow>& ZoneFlow::Fields() {
    static const Engine::FieldList<ZoneFlow> fields = Engine::FieldList<ZoneFlow>("ZoneFlow")
        .Base(WorldObjectFlow::Fields())
        .Field("_rootObjects", &ZoneFlow::_rootObjects)
        .Field("_unlockBuildingFlows", &ZoneFlow::_unlockBuildingFlows);
    return fields;
}

void ZoneFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    // The root and the listed buildings are remapped so that a copied zone refers to the copied
    // objects rather than to its source's.
    _rootObjects = map.MapAs(_rootObjects);
    for (auto*& building : _unlockBuildingFlows)
        building = map.MapAs(building);
}

void ZoneFlow::OnInit() {
    // OnStop disposes the container, so each init starts with a new one.
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    _world = Resolve<World::WorldObjectsService>();
    _buildings.clear();
    for (World::WorldObjectFlow* flow : _unlockBuildingFlows) {
        const auto* building = dynamic_cast<const World::IUnlockBuilding*>(flow);
        if (!building)
            throw Engine::InvalidOperationException("Zone '" + ObjectName() + "' lists " +
                                                    (flow ? "'" + flow->ObjectName() + "', which is not" : "no object as") +
                                                    " an unlock building.");
        _buildings.push_back(building);
    }
    // Past this point the root is known to be set, which ZoneObjects relies on when it
    // dereferences it.
    if (!_rootObjects || _buildings.empty())
        return;
    _disposable->Add(_world->OnRunComplete().Subscribe([this](const Engine::Unit&) { OnRunComplete(); }));
}

void ZoneFlow::OnStop() {
    if (_disposable)
        _disposable->Dispose();
}

void ZoneFlow::OnRunComplete() {
    // One unlocked building is enough to leave the zone open, and then nothing is removed or
    // subscribed.
    for (const World::IUnlockBuilding* building : _buildings)
        if (building->UnlockState().Value() == UnlockBuildingStates::Unlocked)
            return;

    for (World::WorldObjectFlow* flow : ZoneObjects())
        _world->RemoveObject(*flow);

    std::vector<Engine::Observable<UnlockBuildingStates>> states;
    states.reserve(_buildings.size());
    for (const World::IUnlockBuilding* building : _buildings)
        states.push_back(building->UnlockState().AsObservable());
    // The merged stream is cut at its first Unlocked value, so a second building unlocked later
    // does not add and run the objects again.
    _disposable->Add(Engine::Observable<UnlockBuildingStates>::Merge(states)
                         .First([](UnlockBuildingStates state) { return state == UnlockBuildingStates::Unlocked; })
                         .Subscribe([this](UnlockBuildingStates) { Unlock(); }));
}

void ZoneFlow::Unlock() {
    // The list is taken once and every flow is added before any runs, so a running flow finds the
    // rest of its zone already registered.
    const std::vector<World::WorldObjectFlow*> objects = ZoneObjects();
    for (World::WorldObjectFlow* flow : objects)
        _world->AddObject(*flow);
    for (World::WorldObjectFlow* flow : objects)
        _world->RunObject(*flow);
}

std::vector<World::WorldObjectFlow*> ZoneFlow::ZoneObjects() const {
    std::vector<World::WorldObjectFlow*> flows;
    _rootObjects->GetComponentsInChildren(flows, false);
    // The zone never takes itself out of play, even when it sits under its own root.
    std::erase(flows, static_cast<const World::WorldObjectFlow*>(this));
    // Flows of equal Order keep the order they were found in: orders 2, 1, 1 become the first 1,
    // the second 1, then 2.
    std::stable_sort(flows.begin(), flows.end(),
                     [](const World::WorldObjectFlow* a, const World::WorldObjectFlow* b) { return a->Order() < b->Order(); });
    return flows;
}

} // namespace Tarnvale::Gameplay::Interaction
