/*
 * Links placed pickups to the boosters they offer. At init the shared base asks its subclass for
 * the booster, which comes from the level's BoosterService, and looks up the interactable among
 * the object's children. The view then reads the booster through IBoosterFlow.
 */
#include "game/buildings/boosters/BoosterPickupFlows.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/boosters/BoosterService.h"

namespace Tarnvale::Gameplay::Buildings {

void BoosterPickupFlowBase::SetActive(bool active) {
    GetGameObject()->SetActive(active);
}

void BoosterPickupFlowBase::OnInit() {
    _booster = FindBooster();
    _interactable = GetGameObject()->GetComponentInChildren<Interaction::InteractableBase>(true);
}

// The pointer leads to a member of the service and owns nothing, so it is valid just as long as
// the service lives.
IBooster* SpeedUpPickupFlow::FindBooster() const {
    return &Resolve<BoosterService>()->SpeedUpBooster();
}

IBooster* ShieldPickupFlow::FindBooster() const {
    return &Resolve<BoosterService>()->ShieldBooster();
}

// The list continues straight from WorldObjectFlow's, because BoosterPickupFlowBase holds run-time
// state and has no field list of its own.
const Engine::FieldList<SpeedUpPickupFlow>& SpeedUpPickupFlow::Fields() {
    static const Engine::FieldList<SpeedUpPickupFlow> fields =
        Engine::FieldList<SpeedUpPickupFlow>("SpeedUpPickupFlow").Base(World::WorldObjectFlow::Fields());
    return fields;
}

const Engine::FieldList<ShieldPickupFlow>& ShieldPickupFlow::Fields() {
    static const Engine::FieldList<ShieldPickupFlow> fields =
        Engine::FieldList<ShieldPickupFlow>("ShieldPickupFlow").Base(World::WorldObjectFlow::Fields());
    return fields;
}

const Engine::FieldList<SpeedUpPickupInteractable>& SpeedUpPickupInteractable::Fields() {
    static const Engine::FieldList<SpeedUpPickupInteractable> fields =
        Engine::FieldList<SpeedUpPickupInteractable>("SpeedUpPickupInteractable").Base(InteractableBase::Fields());
    return fields;
}

const Engine::FieldList<ShieldPickupInteractable>& ShieldPickupInteractable::Fields() {
    static const Engine::FieldList<ShieldPickupInteractable> fields =
        Engine::FieldList<ShieldPickupInteractable>("ShieldPickupInteractable").Base(InteractableBase::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings
