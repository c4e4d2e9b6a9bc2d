/*
 * Gives the craft steps their common lookups and checks: resolving the consumable, reading its
 * stock, counting finished units and testing the plot. The derived coroutines call
 * RequireConsumable first, which turns a missing or unknown id into an exception naming the step,
 * and after that can use Stock without a check of their own. Both tasks are pointed at the same
 * building through SetWorldObjects.
 */
#include "game/progression/steps/CraftStepBase.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<CraftStepBase>& CraftStepBase::Fields() {
    using S = CraftStepBase;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CraftStepBase")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_consumableId", &S::_consumableId)
                                                   .Field("_craftInfo", &S::_craftInfo)
                                                   .Field("_collectInfo", &S::_collectInfo)
                                                   .Field("_unlockWorldId", &S::_unlockWorldId)
                                                   .Field("_useExistingAmount", &S::_useExistingAmount);
    return fields;
}

// Lists each authored member by hand, so a field added to the class must be added here and in
// Fields to survive copying and be known by name.
CraftStepBase::CraftStepBase(const CraftStepBase& other)
    : TutorialStepBase(other), _consumableId(other._consumableId), _craftInfo(other._craftInfo), _collectInfo(other._collectInfo),
      _unlockWorldId(other._unlockWorldId), _useExistingAmount(other._useExistingAmount) {}

// Null covers both an unset asset and an asset without an id.
const Consumables::ConsumablePersistenceId* CraftStepBase::ConsumablePersistenceId() const {
    return _consumableId && _consumableId->Id() ? _consumableId->Id().get() : nullptr;
}

const Consumables::ConsumableData& CraftStepBase::RequireConsumable() const {
    const Consumables::ConsumablePersistenceId* id = ConsumablePersistenceId();
    if (!id)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId is not set.");
    const Consumables::ConsumableData* data = GetConsumableData(*id);
    if (!data)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId " + id->GetGuid().ToString() +
                                                " is no consumable of the level.");
    return *data;
}

// Dereferences the id unchecked: callers must have passed RequireConsumable or tested
// ConsumablePersistenceId for null.
int CraftStepBase::Stock() { return GetConsumableAmountProp(*ConsumablePersistenceId()).Value(); }

int CraftStepBase::FinishedUnits(const Buildings::CraftBuildingFlow& building) {
    // An idle building runs no countdown and would report a whole batch made.
    return building.GetState() == Buildings::CraftBuildingStates::Idle ? 0 : building.GetCurrentAmount();
}

// Stricter than "no longer Idle": the state has to be exactly Unlocked, so a plot still on its way
// there does not end a craft step.
bool CraftStepBase::IsUnlockBuildingUnlocked() const {
    if (!_unlockWorldId || !_unlockWorldId->Id())
        return false;
    auto* building = GetObject<Buildings::UnlockBuildingFlow>(*_unlockWorldId->Id());
    return building && building->GetState() == Buildings::UnlockBuildingStates::Unlocked;
}

// Null detaches both tasks, which the craft coroutines do once their loop is over.
void CraftStepBase::SetWorldObjects(World::WorldObjectFlow* building) {
    _craftInfo.SetWorldObject(building);
    _collectInfo.SetWorldObject(building);
}

} // namespace Tarnvale::Gameplay::Tutorial
