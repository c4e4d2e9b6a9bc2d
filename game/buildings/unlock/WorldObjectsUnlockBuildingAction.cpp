/*
 * Collects the WorldObjectFlow components under `_root`, sorts them and hands them to the
 * WorldObjectsService, either while this action initialises or when the unlock happens. OnInit has
 * to come first, since it resolves the service that OnUnlockAsync uses without a check. Both paths
 * take their list from OrderedObjects, which is empty without a root.
 */
#include "game/buildings/unlock/WorldObjectsUnlockBuildingAction.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<WorldObjectsUnlockBuildingAction>& WorldObjectsUnlockBuildingAction::Fields() {
    static const Engine::FieldList<WorldObjectsUnlockBuildingAction> fields =
        Engine::FieldList<WorldObjectsUnlockBuildingAction>("WorldObjectsUnlockBuildingAction")
            .Base(UnlockBuildingActionBase::Fields())
            .Field("_root", &WorldObjectsUnlockBuildingAction::_root);
    return fields;
}

void WorldObjectsUnlockBuildingAction::OnCopied(const Engine::CopyMap& map) {
    UnlockBuildingActionBase::OnCopied(map);
    _root = map.MapAs(_root);
}

std::vector<World::WorldObjectFlow*> WorldObjectsUnlockBuildingAction::OrderedObjects() const {
    std::vector<World::WorldObjectFlow*> flows;
    if (!_root)
        return flows;
    for (auto* flow : _root->GetGameObject()->GetComponentsInChildren<World::WorldObjectFlow>(false))
        flows.push_back(flow);
    // The sort has to be stable to keep ties in the order found: A(2), B(1), C(1) becomes B, C, A,
    // while std::sort might put C before B.
    std::stable_sort(flows.begin(), flows.end(),
                     [](const World::WorldObjectFlow* a, const World::WorldObjectFlow* b) { return a->Order() < b->Order(); });
    return flows;
}

void WorldObjectsUnlockBuildingAction::OnInit() {
    UnlockBuildingActionBase::OnInit();
    _worldObjects = Flow()->Resolve<World::WorldObjectsService>();
    if (_root && IsUnlocked())
        for (auto* flow : OrderedObjects())
            _worldObjects->AddObject(*flow);
}

Engine::Task<> WorldObjectsUnlockBuildingAction::OnUnlockAsync(Engine::CancellationToken) {
    const auto flows = OrderedObjects();
    // Two passes on purpose: every flow is registered before the first one runs, so a flow that
    // looks up a later one in the service can find it.
    for (auto* flow : flows)
        _worldObjects->AddObject(*flow);
    for (auto* flow : flows)
        _worldObjects->RunObject(*flow);
    co_return;
}

} // namespace Tarnvale::Gameplay::Buildings
